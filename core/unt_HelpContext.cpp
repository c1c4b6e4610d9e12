/*
 * Pairs help context numbers with window captions in one fixed table, which callers read through a
 * const reference.
 */
#include "unt_HelpContext.h"

namespace dv::help {

// A caller that needs the caption of a context has to scan for it, since the entries are a plain
// list and not a map.
const std::vector<TTopic>& Topics() {
    // The vector is built on the first call and then lives until the program ends, so the returned
    // reference stays valid between calls.
    static const std::vector<TTopic> topics = {
        {Main, "dediVantiro"},
        {BetSide, "选号与投注"},
        {FilterSide, "条件过滤"},
        {ResultSide, "投注结果"},
        {ChipEdit, "投注结果编辑"},
        {OverlayGroups, "分组叠加投注"},
        {TailOverlay, "尾号叠加投注"},
        {ColdImmit, "冷号注水"},
        {SelectBall, "选择号码"},
        {MediaChipEdit, "媒体投注编辑"},
        {Config, "系统配置"},
        {Print, "投注结果打印"},
        {Merge, "合并投注"},
        {RandSelect, "自由选注"},
        {Validate26, "150注校验选注"},
        {ShotQuery, "中奖查询"},
        {LotteryData, "彩票数据维护"},
        {HisStat, "历史数据统计"},
        {ChipAssistant, "投注助手"},
        {StatConfig, "统计参数设置"},
        {MediaStat, "媒体数据统计分析"},
        {ResultAnlyse, "投注结果统计"},
        {ResultStat, "投注结果分布统计"},
        {BatchFitting, "批量过滤助手设置"},
        {FltValidate, "过滤校验"},
        {BatchFilter, "批量方案过滤"},
        {PluginManager, "过滤插件管理器"},
        {RangeFilter, "行列组合过滤"},
        {ScrewFilter, "江恩螺旋过滤"},
        {MemberLogin, "用户登录"},
        {NewUser, "注册新用户"},
        {BuyConfirm, "彩票投注确认"},
    };
    return topics;
}

} // namespace dv::help
