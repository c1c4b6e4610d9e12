/* A small filter plug-in for the tests. Its settings are "禁号:" (GBK) and a list of front
 * numbers; a bet fails once for each listed number it holds. A first entry below 0 makes
 * every count that value. It keeps its settings, the prepared list and the current bet in
 * static variables, so two filters on one library only work when each has its own module.
 *
 * Variants (compile definitions): DVT_FULL the current interface; DVT_CHIPD the current
 * interface with the 7-number form and without GetFilterStr; DVT_OLD the older interface. */
#include "dv_plugin.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <pthread.h>

#define PREFIX "\xBD\xFB\xBA\xC5:" /* 禁号: */

static char g_settings[1024];
/* Of the entries up to g_numCount, parse lets only the first be negative; the others are 1 to 35
   and so can index g_front. */
static int g_nums[64];
static int g_numCount;
static int g_prepared;
static unsigned char g_front[36]; /* the current bet's front numbers */
static char g_log[8192];
/* Shared scratch: the debug text, the statistics and the log line of a fit are all built here, so
   a returned pointer holds its text only until the next of them runs. */
static char g_out[8192];
static dv_comm_call_func g_comm;
static dv_bat_flt_cond_func g_fit;
static pthread_t g_thread;
static int g_threadSeen;
static int g_multiThread;

/* Notes whether the checks ever came from more than one thread. */
static void note_thread(void) {
    pthread_t self = pthread_self();
    if (!g_threadSeen) {
        g_thread = self;
        g_threadSeen = 1;
    } else if (!pthread_equal(g_thread, self)) {
        g_multiThread = 1;
    }
}

static void logf_(const char* what, const char* arg) {
    size_t used = strlen(g_log);
    /* Room for the name, a colon and the argument, plus 2 for a comma and the closing zero: "Exec"
       with "01" needs 4 + 3 + 2 = 9. An entry that does not fit is dropped whole, so the log never
       ends in half an entry. */
    size_t need = strlen(what) + (arg ? strlen(arg) + 1 : 0) + 2;
    if (used + need >= sizeof g_log) return;
    if (used) strcat(g_log, ",");
    strcat(g_log, what);
    if (arg) {
        strcat(g_log, ":");
        strcat(g_log, arg);
    }
}

static void copy_text(char* dst, size_t size, const char* src) {
    if (!src) src = "";
    strncpy(dst, src, size - 1);
    dst[size - 1] = 0;
}

/* Parses "禁号:a,b,c" into nums; 0 when malformed. */
static int parse(const char* text, int* nums, int* count) {
    const char* p;
    *count = 0;
    if (!text || strncmp(text, PREFIX, strlen(PREFIX)) != 0) return 0;
    p = text + strlen(PREFIX);
    while (*p) {
        char* end;
        long v = strtol(p, &end, 10);
        /* end == p means strtol found no number, as at the second comma of "5,,7". The count is
           checked before the store, so a 65th number makes the text malformed instead of running
           past the 64 slots both callers pass. */
        if (end == p || *count >= 64) return 0;
        /* Zero and numbers above 35 are refused; a negative number passes only in first place, so
           "-3,5" is valid and "5,-3" is not. */
        if ((v < 1 || v > 35) && !(v < 0 && *count == 0)) return 0;
        nums[(*count)++] = (int)v;
        p = end;
        if (*p == ',') ++p;
        else if (*p) return 0;
    }
    return 1;
}

static int count_failures(void) {
    int i, n = 0;
    /* Tested first, because a negative entry would index before the start of g_front. With "-2"
       every bet returns -2. Otherwise a number listed twice counts twice. */
    if (g_numCount > 0 && g_nums[0] < 0) return g_nums[0];
    for (i = 0; i < g_numCount; ++i)
        if (g_front[g_nums[i]]) ++n;
    return n;
}

/* Front numbers of a bet text "01 02 03 04 05 + 06 07". */
static void front_from_text(const char* bet, unsigned char* front) {
    const char* p = bet;
    memset(front, 0, 36);
    while (p && *p && *p != '+') {
        if (p[0] >= '0' && p[0] <= '9' && p[1] >= '0' && p[1] <= '9') {
            int n = (p[0] - '0') * 10 + (p[1] - '0');
            if (n >= 1 && n <= 35) front[n] = 1;
            p += 2;
        } else {
            ++p;
        }
    }
}

DV_PLUGIN_EXPORT const char* DV_PLUGIN_CALL GetFilterName(void) {
#if defined(DVT_FULL)
    return "\xB2\xE2\xCA\xD4\xB9\xFD\xC2\xCB\xB2\xE5\xBC\xFE"; /* 测试过滤插件 */
#elif defined(DVT_CHIPD)
    return "chipdflt";
#else
    return "OldFlt";
#endif
}
DV_PLUGIN_EXPORT const char* DV_PLUGIN_CALL GetVersion(void) { return "1.2"; }
DV_PLUGIN_EXPORT const char* DV_PLUGIN_CALL GetAuthor(void) {
    return "\xB2\xE2\xCA\xD4\xBF\xAA\xB7\xA2\xD7\xE9"; /* 测试开发组 */
}

DV_PLUGIN_EXPORT void DV_PLUGIN_CALL SetFilterStr(const char* text) {
    copy_text(g_settings, sizeof g_settings, text);
    logf_("Set", g_settings);
}

#if !defined(DVT_CHIPD)
DV_PLUGIN_EXPORT const char* DV_PLUGIN_CALL GetFilterStr(void) {
    logf_("Get", NULL);
    return g_settings;
}
#endif

static int prepare(void) {
    logf_("Prepare", NULL);
    g_prepared = parse(g_settings, g_nums, &g_numCount);
    return g_prepared;
}

/* The settings dialog: asks the program's history-condition generator, or, for the settings
 * "fit", the batch-fitting dialog, which forbids the numbers no reference bet holds. */
static int open_settings(dv_window_handle window) {
    char buf[16];
    snprintf(buf, sizeof buf, "%d", window != 0);
    logf_("Open", buf);
    if (strcmp(g_settings, "fit") == 0) {
        dv_bat_flt_set set;
        unsigned char seen[36];
        int i, n;
        if (!g_fit) return 0;
        memset(&set, 0, sizeof set);
        set.size = sizeof set;
        if (!g_fit(&set)) return 0;
        memset(seen, 0, sizeof seen);
        /* Bit (n - 1) % 8 of byte (n - 1) / 8 stands for number n: number 10 is bit 1 of byte 1.
           One reference bet holding a number is enough to mark it. */
        for (i = 0; i < set.chip_count; ++i)
            for (n = 1; n <= 35; ++n)
                if (set.chips[i].b[(n - 1) / 8] & (1u << ((n - 1) % 8))) seen[n] = 1;
        snprintf(g_out, sizeof g_out, "%s~%s:%d:%d:%lld:%s", set.issue_min, set.issue_max, set.chip_count,
                 set.delete_sup, (long long)set.overlay_rate, set.chip_list);
        logf_("Fit", g_out);
        strcpy(g_settings, PREFIX);
        for (n = 1; n <= 35; ++n) {
            if (seen[n]) continue;
            /* The character after the prefix is still zero for the first number, so that one gets
               no comma. Even all 35 numbers take only 5 + 61 + 34 = 100 characters; if every
               number was seen, the prefix alone remains, which parse accepts as an empty list. */
            snprintf(buf, sizeof buf, "%s%d", g_settings[strlen(PREFIX)] ? "," : "", n);
            strcat(g_settings, buf);
        }
        return 1;
    } else {
        const char* answer;
        if (!g_comm) return 0;
        answer = g_comm(DV_COMM_HIS_COND_FREE, g_settings, "", 77);
        if (!answer || !*answer) return 0;
        copy_text(g_settings, sizeof g_settings, answer);
        return 1;
    }
}

#if defined(DVT_OLD)
DV_PLUGIN_EXPORT int32_t DV_PLUGIN_CALL SsqPrepare(void) { return prepare(); }
DV_PLUGIN_EXPORT int32_t DV_PLUGIN_CALL SsqOpen(dv_window_handle window) { return open_settings(window); }
DV_PLUGIN_EXPORT int32_t DV_PLUGIN_CALL SsqExecute(const char* bet) {
    note_thread();
    logf_("Exec", bet);
    /* The bet arrives as text here, so each check refills g_front itself and needs no earlier call
       for the bet. */
    front_from_text(bet, g_front);
    return count_failures();
}
DV_PLUGIN_EXPORT const char* DV_PLUGIN_CALL SsqDebug(const char* bet, int32_t showAll) {
    front_from_text(bet, g_front);
    snprintf(g_out, sizeof g_out, "%d|%d", count_failures(), showAll);
    return g_out;
}
#else
DV_PLUGIN_EXPORT int32_t DV_PLUGIN_CALL FltPrepare(void) { return prepare(); }
DV_PLUGIN_EXPORT int32_t DV_PLUGIN_CALL FltOpen(dv_window_handle window) { return open_settings(window); }

#if defined(DVT_FULL)
DV_PLUGIN_EXPORT void DV_PLUGIN_CALL FltSetBChipF(const dv_bin_chip_f* bet) {
    int n;
    logf_("BChipF", NULL);
    /* Every slot from 1 to 35 is assigned, so nothing of the previous bet remains and no memset is
       needed. */
    for (n = 1; n <= 35; ++n) g_front[n] = (bet->b[(n - 1) / 8] >> ((n - 1) % 8)) & 1u;
}
#else
DV_PLUGIN_EXPORT void DV_PLUGIN_CALL FltSetBChipD(const dv_bin_chip_d* bet) {
    int i;
    logf_("BChipD", NULL);
    /* Only the slots of this bet are set below, so the previous bet must be cleared first. */
    memset(g_front, 0, sizeof g_front);
    for (i = 0; i < 5; ++i)
        if (bet->b[i] >= 1 && bet->b[i] <= 35) g_front[bet->b[i]] = 1;
}
#endif

DV_PLUGIN_EXPORT int32_t DV_PLUGIN_CALL FltExecute(const char* bet) {
    note_thread();
    logf_("Exec", bet);
    /* Judges the numbers last stored by FltSetBChipF or FltSetBChipD; the text in bet is only
       logged, so the bet must be set first. */
    return count_failures();
}

DV_PLUGIN_EXPORT void DV_PLUGIN_CALL FltDebug(dv_debug_result* r, const char* bet, int32_t showAll) {
    int i;
    char caption[32];
    logf_("Debug", bet);
    /* r->size tells how large the caller's structure is; a smaller one may lack fields used below,
       so it is left alone. */
    if (!r || r->size < sizeof(dv_debug_result)) return;
    for (i = 0; i < g_numCount; ++i) {
        /* A negative entry never counts as a failed line, though it still sets err_count below.
           The test for > 0 also keeps it from indexing g_front. */
        int fails = g_nums[i] > 0 && g_front[g_nums[i]];
        if (!fails && !showAll) continue;
        snprintf(caption, sizeof caption, PREFIX "%02d", g_nums[i]);
        r->add_line(r, caption, fails ? "1" : "0", fails);
    }
    r->err_count = count_failures();
}

DV_PLUGIN_EXPORT const char* DV_PLUGIN_CALL GetSomeStatVal(int32_t kind, const char* draws, const char* settings) {
    int nums[64], count = 0, i;
    const char* p = draws;
    g_out[0] = 0;
    if (!parse(settings, nums, &count)) return "";
    while (p && *p) {
        const char* end = strchr(p, ',');
        size_t len = end ? (size_t)(end - p) : strlen(p);
        char entry[128], item[160];
        unsigned char front[36];
        const char* dash;
        int value = 0;
        if (len >= sizeof entry) len = sizeof entry - 1;
        memcpy(entry, p, len);
        entry[len] = 0;
        dash = strchr(entry, '-');
        if (dash) {
            front_from_text(dash + 1, front);
            for (i = 0; i < count; ++i)
                if (nums[i] > 0 && front[nums[i]]) ++value;
            /* The entry is repeated in full with its count behind it. With numbers 2 and 9 and
               kind 0, "7-01 02 03 04 05 + 06 07" gives "7-01 02 03 04 05 + 06 07=1"; kind is added
               to the count, so it shows up in the result. */
            snprintf(item, sizeof item, "%s%s=%d", g_out[0] ? ";" : "", entry, value + kind);
            if (strlen(g_out) + strlen(item) < sizeof g_out) strcat(g_out, item);
        }
        p = end ? end + 1 : NULL;
    }
    return g_out;
}
#endif

DV_PLUGIN_EXPORT void DV_PLUGIN_CALL BatFltCondFunc(dv_bat_flt_cond_func routine) {
    logf_("BatFltCondFunc", NULL);
    g_fit = routine;
}

DV_PLUGIN_EXPORT void DV_PLUGIN_CALL SetCommCallFunc(dv_comm_call_func routine) {
    logf_("SetCommCallFunc", NULL);
    g_comm = routine;
}

/* For the tests only: what the plug-in was asked, in order. */
DV_PLUGIN_EXPORT const char* DvtLog(void) { return g_log; }
DV_PLUGIN_EXPORT void DvtClearLog(void) { g_log[0] = 0; }
DV_PLUGIN_EXPORT int DvtMultiThread(void) { return g_multiThread; }
