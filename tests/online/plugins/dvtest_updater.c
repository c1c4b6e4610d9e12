/* Stands in for the updater program: writes each argument it got on a line of its own into
 * the file named by DVTEST_UPDATER_LOG (written to a temporary name first, then renamed, so a
 * reader never sees half of it). */
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    const char* log = getenv("DVTEST_UPDATER_LOG");
    if (!log || !*log) return 2;
    char tmp[4096];
    snprintf(tmp, sizeof tmp, "%s.part", log);
    FILE* f = fopen(tmp, "wb");
    if (!f) return 3;
    for (int i = 1; i < argc; ++i) fprintf(f, "%s\n", argv[i]);
    fclose(f);
    return rename(tmp, log) == 0 ? 0 : 4;
}
