/* A small function plug-in for the tests: it keeps the connection text it was given and counts
 * its runs. DVT_NOSHOW builds a library without its run entry and without a name. */
#include "dv_plugin.h"

#include <stdio.h>
#include <string.h>

static char g_conn[1024];
static int g_runs;
static int g_window;
static char g_state[1200];

#if !defined(DVT_NOSHOW)
DV_PLUGIN_EXPORT const char* DV_PLUGIN_CALL GetFuncName(void) {
    return "\xB2\xE2\xCA\xD4\xB9\xA6\xC4\xDC\xB2\xE5\xBC\xFE"; /* 测试功能插件 */
}
DV_PLUGIN_EXPORT int32_t DV_PLUGIN_CALL ShowMain(dv_window_handle window) {
    ++g_runs;
    g_window = window != 0;
    return 7;
}
#endif
DV_PLUGIN_EXPORT const char* DV_PLUGIN_CALL GetVersion(void) { return "2.0"; }
DV_PLUGIN_EXPORT const char* DV_PLUGIN_CALL GetAuthor(void) { return "dv"; }

DV_PLUGIN_EXPORT int32_t DV_PLUGIN_CALL SetADOConnStr(const char* text) {
    strncpy(g_conn, text ? text : "", sizeof g_conn - 1);
    return 1;
}

/* For the tests only. */
DV_PLUGIN_EXPORT const char* DvtFuncState(void) {
    snprintf(g_state, sizeof g_state, "%d|%d|%s", g_runs, g_window, g_conn);
    return g_state;
}
