/* A function plug-in that works on the result file itself, as such plug-ins do. */
#include "dv_plugin.h"

#include <stdio.h>
#include <string.h>

#ifndef DVT_NOENTRY
/* Also tells whether the program let go of the file: a second writer works either way on
 * Linux, so the test looks at what comes back. */
DV_PLUGIN_EXPORT int32_t DV_PLUGIN_CALL RunApp(const char* result_file, dv_window_handle window) {
    (void)window;
    FILE* f = fopen(result_file, "r+b");
    if (!f) return 0;
#ifdef DVT_KEEP3
    unsigned char head[32];
    if (fread(head, 1, 32, f) != 32) {
        fclose(f);
        return 0;
    }
    unsigned char recs[21];
    size_t got = fread(recs, 1, 21, f);
    int32_t n = (int32_t)(got / 7);
    fclose(f);
    f = fopen(result_file, "wb");
    memcpy(head + 0, &n, 4);
    memcpy(head + 4, &n, 4);
    memset(head + 12, 0, 4);
    fwrite(head, 1, 32, f);
    fwrite(recs, 1, (size_t)n * 7, f);
#else
    fwrite("garbage", 1, 7, f);
#endif
    fclose(f);
    return 1;
}
#endif

DV_PLUGIN_EXPORT const char* DV_PLUGIN_CALL GetFuncName(void) { return "dvtest"; }
