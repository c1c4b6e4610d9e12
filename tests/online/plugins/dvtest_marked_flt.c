/* A filter plug-in that writes "<name>.loaded" into the folder named by DVTEST_PLUGIN_MARKS as
 * soon as it is loaded, so a test can tell whether the program ever loaded it. */
#include "dv_plugin.h"

#include <stdio.h>
#include <stdlib.h>

__attribute__((constructor)) static void dvtest_mark_loaded(void) {
    const char* dir = getenv("DVTEST_PLUGIN_MARKS");
    if (!dir || !*dir) return;
    char path[4096];
    snprintf(path, sizeof path, "%s/dvtest_marked_flt.loaded", dir);
    FILE* f = fopen(path, "ab");
    if (f) {
        fputs("loaded\n", f);
        fclose(f);
    }
}

DV_PLUGIN_EXPORT int32_t DV_PLUGIN_CALL FltExecute(const char* bet) {
    (void)bet;
    return 0;
}

DV_PLUGIN_EXPORT const char* DV_PLUGIN_CALL GetFilterName(void) { return "dvtest_signed"; }
DV_PLUGIN_EXPORT const char* DV_PLUGIN_CALL GetVersion(void) { return "2.0"; }
DV_PLUGIN_EXPORT const char* DV_PLUGIN_CALL GetAuthor(void) { return "dvtest"; }
