/*
 * Reads the print page limit, answering the default itself when settings is null.
 */
#include "editor/options/print/PrintPageLimit.h"

#include "library/settings/Inifile.h"

int ReadPrintPageLimit(const Inifile_CL* settings)
{
    return settings ? settings->GetInt(PRINT_SECTION, PRINT_KEY_MAX_COUNT, PRINT_MAX_COUNT_DEFAULT)
                    : PRINT_MAX_COUNT_DEFAULT;
}
