/*
 * strerrordesc_np serves only as the test for a known code; strerror_r supplies the text that is
 * returned.
 */
#include "platform/uErrorText.h"

#include <string.h>

QString ErrnoText(int ErrorCode)
{
    if (!strerrordesc_np(ErrorCode))
        return {};
    char Buffer[260];
    return QString::fromLocal8Bit(strerror_r(ErrorCode, Buffer, sizeof Buffer));
}
