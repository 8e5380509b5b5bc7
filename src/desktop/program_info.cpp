#include "desktop/program_info.h"

const char* ProgramVersion() { return TARVENOR_VERSION; }
