#pragma once
// The help context of each window: the page "help/dazezo/<context>.htm" that its help button and
// F1 open. One list, so that every context the program opens has a page of the help book.
#include <vector>

namespace dv::help {

inline constexpr int Main = 101;         // main window (and F1 outside the three sides)
inline constexpr int BetSide = 102;      // number entry and bet methods
inline constexpr int FilterSide = 103;   // common conditions, advanced slots, plug-in rows
inline constexpr int ResultSide = 104;   // the result list and its pop-up menu
inline constexpr int ChipEdit = 105;     // 投注结果编辑
inline constexpr int OverlayGroups = 106; // 分组叠加投注
inline constexpr int TailOverlay = 107;  // 尾号叠加投注
inline constexpr int ColdImmit = 108;    // 冷号注水
inline constexpr int SelectBall = 109;   // the ball picker
inline constexpr int MediaChipEdit = 110; // 媒体投注编辑
inline constexpr int Config = 120;       // 系统配置
inline constexpr int Print = 501;        // 投注结果打印
inline constexpr int Merge = 502;        // 合并投注
inline constexpr int RandSelect = 504;   // 自由选注
inline constexpr int Validate26 = 507;   // 150注校验选注
inline constexpr int ShotQuery = 602;    // 中奖查询
inline constexpr int LotteryData = 604;  // 彩票数据维护
inline constexpr int HisStat = 605;      // 历史数据统计
inline constexpr int ChipAssistant = 606; // 投注助手 (league pages)
inline constexpr int StatConfig = 607;   // 统计参数设置
inline constexpr int MediaStat = 608;    // 媒体数据统计分析
inline constexpr int ResultAnlyse = 609; // 投注结果统计
inline constexpr int ResultStat = 610;   // 投注结果分布统计
inline constexpr int FltAssistant = 611; // 过滤助手 (and 投注助手 of the smart picks)
inline constexpr int HitSort = 612;      // 命中统计 (media to bet and bet to media)
inline constexpr int ErrAssistant = 2001; // 容错助手
inline constexpr int BatchFitting = 2007; // 批量过滤助手设置
inline constexpr int FltValidate = 2008; // 过滤校验
inline constexpr int BatchFilter = 2009; // 批量方案过滤
inline constexpr int PluginManager = 2011; // 过滤插件管理器
inline constexpr int RangeFilter = 455;  // 行列组合过滤
inline constexpr int ScrewFilter = 457;  // 江恩螺旋过滤
inline constexpr int MemberLogin = 701;  // 用户登录
inline constexpr int NewUser = 702;      // 注册新用户
inline constexpr int BuyConfirm = 703;   // 彩票投注确认
// the setting dialogs of the catalogue's filter types
inline constexpr int CommValFilter = 442;     // 分组号码过滤
inline constexpr int SeqCodeFilter = 443;     // 连续号码过滤
inline constexpr int CodeSumFilter = 444;     // 号码和值过滤
inline constexpr int FreeFilter = 447;        // 定位过滤
inline constexpr int CodeEigenFilter = 451;   // 数字特征过滤
inline constexpr int ModCountFilter = 452;    // 余数个数过滤
inline constexpr int SectionFilter = 453;     // 号码区间过滤
inline constexpr int DDSFilter = 454;         // 断点过滤
inline constexpr int TurntableFilter = 458;   // 衡值轮盘阵过滤
inline constexpr int GwMatchFilter = 707;     // 尾数匹配过滤
inline constexpr int SumOddFilter = 30015;    // 和值奇偶过滤
inline constexpr int CodeCountFilter = 30016; // 号码组合过滤
inline constexpr int CodeMissSumFilter = 30903; // 遗漏总值过滤
inline constexpr int MissSectionFilter = 30905; // 遗漏区间过滤
inline constexpr int DisperseFilter = 30909;  // 散度偏度过滤
inline constexpr int CodeGwFilter = 30910;    // 号码尾数过滤
inline constexpr int GwCountFilter = 31017;   // 尾数个数
inline constexpr int PosModFilter = 31019;    // 定位余数
inline constexpr int SupCommFilter = 31026; // 高级常规过滤
inline constexpr int BitDisFilter = 31024; // 位势间距
inline constexpr int PosCodeFilter = 31025; // 位势号码
inline constexpr int SupMedia = 450;     // 超级媒体过滤
inline constexpr int SupMComp = 30073;   // 超级媒体对比过滤
inline constexpr int ModScaleFilter = 31023; // 余数比例过滤
inline constexpr int GwTypeFilter = 31027; // 尾数类型
// setting dialogs of the hit-count, draw-history and number-picking filters
inline constexpr int KjRecFilter = 445;      // 开奖历史过滤
inline constexpr int CoolFilter = 446;       // 冷号过滤
inline constexpr int ShotNumFilter = 448;    // 号码匹配过滤
inline constexpr int IntersectFilter = 449;  // 交集滤除 / 交集保留
inline constexpr int HotCodeFilter = 454;    // 冷温热号过滤 (shares its page with 断点过滤)
inline constexpr int XsxkFilter = 456;       // 号码生克过滤
inline constexpr int HMDPFilter = 30059;     // 号码搭配过滤
inline constexpr int CodeGradeFilter = 30060; // 号码等级和过滤
inline constexpr int ShotAvgFilter = 30069;  // 平均命中过滤
inline constexpr int HisItemFilter = 30074;  // 历史指标排除过滤
inline constexpr int CodeInheritFilter = 30904; // 号码遗传过滤

struct TTopic {
    int Context;
    const char* Window; // the window's caption, as its page names it
};

// Every context above, in order.
const std::vector<TTopic>& Topics();

} // namespace dv::help
