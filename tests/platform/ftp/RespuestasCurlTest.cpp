#include "platform/curl/TransferenciaCurl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

namespace {

// The server's replies as the FTP and mail sessions read them, line by line as
// the library hands them over: a reply of several lines ends at the line that
// starts with its code and a space; lines the library makes up are no reply.
TEST(LectorRespuestas, PutsRepliesTogetherFromTheLibrarysLines)
{
    curl::LectorRespuestas lector;
    auto leer = [&lector](const char* linea) { return lector.leer(linea, std::strlen(linea)); };

    EXPECT_FALSE(leer("Content-Length: 4096\r\n")) << "made up by the library";
    const auto una = leer("213 4096\r\n");
    ASSERT_TRUE(una);
    EXPECT_EQ(una->codigo, 213);
    EXPECT_EQ(una->texto, QStringLiteral("213 4096"));

    EXPECT_FALSE(leer("250-Extensiones:\r\n"));
    EXPECT_FALSE(leer(" SIZE\r\n"));
    const auto varias = leer("250 Fin\n");
    ASSERT_TRUE(varias);
    EXPECT_EQ(varias->codigo, 250);
    EXPECT_EQ(varias->texto, QStringLiteral("250-Extensiones:\r\n SIZE\r\n250 Fin"));

    const auto sola = leer("550\r\n");
    ASSERT_TRUE(sola);
    EXPECT_EQ(sola->codigo, 550);

    EXPECT_FALSE(leer("530-Usuario o contraseña\r\n"));
    lector.reiniciar();
    EXPECT_FALSE(leer("x\r\n")) << "a new operation starts with no reply under way";
}

TEST(UrlServidor, PutsAnIpv6AddressInBrackets)
{
    EXPECT_EQ(curl::UrlServidor("ftp", QStringLiteral(" ::1 "), 21), QByteArray("ftp://[::1]:21"));
    EXPECT_EQ(curl::UrlServidor("smtps", QStringLiteral("[::1]"), 465), QByteArray("smtps://[::1]:465"));
    EXPECT_EQ(curl::UrlServidor("ftp", QStringLiteral("servidor.ejemplo"), 2121), QByteArray("ftp://servidor.ejemplo:2121"));
    EXPECT_TRUE(curl::ServidorValido(QStringLiteral("127.0.0.1")));
    EXPECT_FALSE(curl::ServidorValido(QStringLiteral("a b")));
}

} // namespace
