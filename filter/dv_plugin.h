/*
 * dv_plugin.h - the interface between the program and its plug-in libraries.
 *
 * A plug-in is a shared library that exports some of the functions below by their plain
 * (unmangled) names. This header is all a plug-in needs: it uses nothing of the program
 * and can be compiled as C or C++.
 *
 * Rules for every export:
 * - Texts are NUL-terminated GBK strings. A text the host passes is valid only during the
 *   call. A text a plug-in returns belongs to the plug-in: the host copies it at once, so it
 *   may live in a static buffer that the next call reuses. A null text reads as empty.
 * - A "bool" result is an int32_t; the host reads its lowest byte (0 false, anything else true).
 * - Counts are int32_t; a count below 0 counts as 0.
 * - Every call comes from one thread. Two filters on the same library never share a module:
 *   the second loads its own copy of the file, so static variables are per filter.
 *
 * Filter plug-ins (registered under "过滤插件") export, in the current interface:
 *   int32_t FltExecute(const char* bet)                    failure count of the current bet
 *   void    FltDebug(dv_debug_result* r, const char* bet, int32_t show_all)
 *                                                          explains the current bet
 *   int32_t FltOpen(dv_window_handle app_window)           settings dialog; bool: OK pressed
 *   int32_t FltPrepare(void)                               bool: the settings are valid
 *   const char* GetFilterStr(void)                         the settings, read after FltOpen
 *   void    SetFilterStr(const char* settings)             before FltOpen and FltPrepare
 *   void    FltSetBChipF(const dv_bin_chip_f* bet)         the bet, before FltExecute/FltDebug
 *   void    FltSetBChipD(const dv_bin_chip_d* bet)         the same in 7-number form, used only
 *                                                          when FltSetBChipF is not exported
 *   const char* GetSomeStatVal(int32_t kind, const char* draws, const char* settings)
 *                                                          values for the tolerance assistant
 *   void    BatFltCondFunc(dv_bat_flt_cond_func routine)   called once when the filter is bound
 *   void    SetCommCallFunc(dv_comm_call_func routine)     called once when the filter is bound
 * The older interface, used only when FltExecute is not exported:
 *   int32_t SsqExecute(const char* bet)
 *   const char* SsqDebug(const char* bet, int32_t show_all) explanation as one free text
 *   int32_t SsqOpen(dv_window_handle app_window)
 *   int32_t SsqPrepare(void)
 *   plus GetFilterStr and SetFilterStr as above.
 * A filter plug-in must export FltExecute or SsqExecute; without either it is refused.
 *
 * Function plug-ins (registered under "功能插件") export:
 *   int32_t SetADOConnStr(const char* connection)         the draw-history database connection
 *   int32_t ShowMain(dv_window_handle app_window)          runs the plug-in's own work
 *
 * Both kinds may export the information texts read by the plug-in manager:
 *   const char* GetFilterName(void)   (filter plug-ins; the name they are registered under)
 *   const char* GetFuncName(void)     (function plug-ins)
 *   const char* GetVersion(void)
 *   const char* GetAuthor(void)
 *
 * GetSomeStatVal: draws is one entry per draw, "issue-front numbers + back numbers", joined
 * by ","; the answer is entries "issue-result text=integer value" joined by ";".
 */
#ifndef DV_PLUGIN_H
#define DV_PLUGIN_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32)
#define DV_PLUGIN_CALL __stdcall
#define DV_PLUGIN_EXPORT __declspec(dllexport)
#else
#define DV_PLUGIN_CALL
#define DV_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

/* The native id of the program's main window (0 when there is none). */
typedef uintptr_t dv_window_handle;

/* A bet as a bitmap: front number n (1-35) is bit (n-1)%8 of byte (n-1)/8; back number m
 * (1-12) is bit (m-1)%8 of byte 5+(m-1)/8. This is also the record layout of bet files. */
typedef struct dv_bin_chip_f {
    uint8_t b[7];
} dv_bin_chip_f;

/* A bet as numbers: the 5 front numbers ascending, then the 2 back numbers ascending. */
typedef struct dv_bin_chip_d {
    uint8_t b[7];
} dv_bin_chip_d;

/* The explanation of one bet, handed to FltDebug. The host sets every field; the plug-in adds
 * lines through the host's functions (texts are copied at once) and sets err_count. A plug-in
 * built against an older, shorter record touches only the fields its size covers. */
typedef struct dv_debug_result {
    uint32_t size;  /* sizeof(dv_debug_result) of the host */
    void* host;     /* the host's own; pass it back unchanged */
    /* one reported line: the condition, the value computed for the bet, 1 fails / 0 passes */
    void (DV_PLUGIN_CALL* add_line)(struct dv_debug_result* r, const char* caption, const char* value,
                                    int32_t verdict);
    /* free text of the explanation */
    void (DV_PLUGIN_CALL* set_text)(struct dv_debug_result* r, const char* text);
    int32_t err_count; /* the filter's own failure count for the bet */
} dv_debug_result;

/* The reference bets of batch fitting. The plug-in sets size to sizeof(dv_bat_flt_set) and
 * calls the host's routine; when the user confirms, the host fills the other fields. The
 * texts and the array belong to the host and stay valid until the routine is called again. */
typedef struct dv_bat_flt_set {
    uint32_t size;
    const char* chip_list;      /* the reference bets as bet texts, joined by CR LF */
    const dv_bin_chip_f* chips; /* the same bets as records, same order */
    int32_t chip_count;
    int32_t delete_sup;         /* bool: leave outlying values out */
    int64_t overlay_rate;       /* the coverage share in units of 1/10000 */
    const char* issue_min;      /* the chosen issue range, issue_min not above issue_max */
    const char* issue_max;
} dv_bat_flt_set;

/* The host's batch-fitting dialog; bool: the user confirmed and the set is filled. */
typedef int32_t (DV_PLUGIN_CALL* dv_bat_flt_cond_func)(dv_bat_flt_set* set);

/* The host's services. The result belongs to the host and stays valid until the next call.
 *   2001  filter assistant: text = item ("媒体命中投注统计" and "投注命中媒体统计" open the hit
 *         windows with text2); text2 = condition; answer "min~max" or empty
 *   2002  tolerance assistant for the filter name text and the settings text2: the range or empty
 *   2003  history-condition generator, free conditions; text = initial condition: condition text
 *   2004  the same, digit features        2005  the same, distance combinations
 *   2010  the same, position remainders   2011  the same, last-digit types
 *   2013  the same, common groups
 *   2006  draw picker: the chosen draw as bet text, or empty
 *   2007  every issue number, newest first, joined by CR LF
 *   2008  the current issue
 *   2009  the draw of the issue in text as bet text (front + back numbers)
 *   any other code (2012 too): the previous call's result, empty at first */
typedef const char* (DV_PLUGIN_CALL* dv_comm_call_func)(int32_t code, const char* text, const char* text2,
                                                       int32_t help_context);

enum {
    DV_COMM_FLT_ASSISTANT = 2001,
    DV_COMM_ERR_ASSISTANT = 2002,
    DV_COMM_HIS_COND_FREE = 2003,
    DV_COMM_HIS_COND_EIGEN = 2004,
    DV_COMM_HIS_COND_DIS_COMB = 2005,
    DV_COMM_SELECT_DRAW = 2006,
    DV_COMM_ISSUE_LIST = 2007,
    DV_COMM_CUR_ISSUE = 2008,
    DV_COMM_ISSUE_RESULT = 2009,
    DV_COMM_HIS_COND_POS_MOD = 2010,
    DV_COMM_HIS_COND_GW_TYPE = 2011,
    DV_COMM_HIS_COND_COMM_FZ = 2013
};

/* Signatures of the exports, for hosts and for plug-ins that want the compiler to check them. */
typedef int32_t (DV_PLUGIN_CALL* dv_flt_execute_fn)(const char* bet);
typedef void (DV_PLUGIN_CALL* dv_flt_debug_fn)(dv_debug_result* r, const char* bet, int32_t show_all);
typedef int32_t (DV_PLUGIN_CALL* dv_flt_open_fn)(dv_window_handle app_window);
typedef int32_t (DV_PLUGIN_CALL* dv_flt_prepare_fn)(void);
typedef const char* (DV_PLUGIN_CALL* dv_get_text_fn)(void);
typedef void (DV_PLUGIN_CALL* dv_set_text_fn)(const char* text);
typedef void (DV_PLUGIN_CALL* dv_set_bchip_f_fn)(const dv_bin_chip_f* bet);
typedef void (DV_PLUGIN_CALL* dv_set_bchip_d_fn)(const dv_bin_chip_d* bet);
typedef const char* (DV_PLUGIN_CALL* dv_get_stat_val_fn)(int32_t kind, const char* draws, const char* settings);
typedef void (DV_PLUGIN_CALL* dv_bat_flt_cond_setter_fn)(dv_bat_flt_cond_func routine);
typedef void (DV_PLUGIN_CALL* dv_comm_call_setter_fn)(dv_comm_call_func routine);
typedef int32_t (DV_PLUGIN_CALL* dv_ssq_execute_fn)(const char* bet);
typedef const char* (DV_PLUGIN_CALL* dv_ssq_debug_fn)(const char* bet, int32_t show_all);
typedef int32_t (DV_PLUGIN_CALL* dv_set_conn_str_fn)(const char* connection);
typedef int32_t (DV_PLUGIN_CALL* dv_show_main_fn)(dv_window_handle app_window);

#ifdef __cplusplus
}
#endif

#endif /* DV_PLUGIN_H */
