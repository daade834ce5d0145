/*
 * Hands out the one process-wide hook set, made on first call.
 */
#include "shell/ShellHooks.h"

TShellHooks &ShellHooks()
{
    static TShellHooks hooks;
    return hooks;
}
