/*
 * Opens the common options for editing, with CommonOptionChanged applying each change.
 */
#include "shell/uGlobalOptions.h"

#include "config/ufOptions.h"
#include "shell/uCommon.h"
#include "shell/uMenus.h"

void ShowGlobalOptions()
{
    OpenOptions(QStringLiteral("Global Options"), CommonOptions, CommonParams, CommonOptionChanged);
}
