#include "platform/uWindowSystem.h"

#include <gtest/gtest.h>

namespace {

QByteArray TokenNow() { return qgetenv("XDG_ACTIVATION_TOKEN"); }

// The token is there for the activation only: a token is good for one.
TEST(ActivateWithTokenTest, SetsTheTokenForTheActivationOnly)
{
    qunsetenv("XDG_ACTIVATION_TOKEN");
    QByteArray Seen = "none";
    ActivateWithToken(QStringLiteral("token-1"), [&] { Seen = TokenNow(); });
    EXPECT_EQ(Seen, "token-1");
    EXPECT_FALSE(qEnvironmentVariableIsSet("XDG_ACTIVATION_TOKEN"));

    // Without one, Qt asks the compositor for a token of its own.
    ActivateWithToken(QString(), [&] { Seen = TokenNow(); });
    EXPECT_EQ(Seen, QByteArray());
}

// The headless platform of the tests places windows itself, and warns at
// every change of opacity.
TEST(WindowSystemTest, HeadlessPlatformPlacesWindowsWithoutOpacity)
{
    EXPECT_TRUE(ProgramPlacesWindows());
    EXPECT_FALSE(WindowOpacitySupported());
}

} // namespace
