/*
 * Plays the server's side of a TDS login on a loopback socket, far enough to capture the
 * credentials and refuse them. The constructors open the listening socket and start a thread,
 * which serves clients one after another, joining packets into messages and answering by message
 * type. The login it reads is shared with the test's thread under a mutex, and an atomic flag,
 * looked at between waits of a tenth of a second, ends the thread. The destructor therefore sets
 * the flag, joins, and closes the listening socket last.
 */
#include "support/ServidorTds.h"

#include <QByteArray>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace testtds {

namespace {

constexpr unsigned char kPreLogin = 0x12;
constexpr unsigned char kLogin7 = 0x10;
constexpr unsigned char kRespuesta = 0x04;

// Port 0 lets the kernel pick a free port, which getsockname() reads back. On failure it returns
// -1 and leaves *puerto as it was.
int escuchar(int* puerto)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) { return -1; }
    int si = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &si, sizeof si);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t largo = sizeof a;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(s, 4) != 0
        || ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &largo) != 0) {
        ::close(s);
        return -1;
    }
    *puerto = ntohs(a.sin_port);
    return s;
}

// Waits for data on s, a tenth of a second at a time, until fin.
bool esperar(int s, const std::atomic<bool>& fin)
{
    while (!fin) {
        pollfd p{s, POLLIN, 0};
        const int r = ::poll(&p, 1, 100);
        if (r > 0) { return true; }
        if (r < 0) { return false; }
    }
    return false;
}

// Reads exactly n bytes, as one read() on a stream may bring fewer; false on end of stream, error
// or shutdown.
bool leerTodo(int s, char* destino, size_t n, const std::atomic<bool>& fin)
{
    while (n > 0) {
        if (!esperar(s, fin)) { return false; }
        const ssize_t r = ::read(s, destino, n);
        if (r <= 0) { return false; }
        destino += r;
        n -= size_t(r);
    }
    return true;
}

// One message of the client (its packets joined); its type in *tipo.
bool leerMensaje(int s, unsigned char* tipo, QByteArray* datos, const std::atomic<bool>& fin)
{
    datos->clear();
    for (;;) {
        unsigned char cabecera[8];
        if (!leerTodo(s, reinterpret_cast<char*>(cabecera), 8, fin)) { return false; }
        *tipo = cabecera[0];
        // The length is big-endian and counts the header: 0x01 0x2C is 300, so 292 bytes follow. A
        // value below 8 would wrap in the subtraction.
        const size_t largo = (size_t(cabecera[2]) << 8) | cabecera[3];
        if (largo < 8) { return false; }
        QByteArray parte(qsizetype(largo - 8), '\0');
        if (!leerTodo(s, parte.data(), largo - 8, fin)) { return false; }
        datos->append(parte);
        if (cabecera[1] & 0x01) { return true; }   // end of message
    }
}

// Sends datos as one packet marked end of message; the 16-bit length field limits datos to 65527
// bytes.
void enviar(int s, const QByteArray& datos)
{
    QByteArray paquete;
    const int largo = int(datos.size()) + 8;
    paquete.append(char(kRespuesta)).append(char(0x01)).append(char(largo >> 8)).append(char(largo & 0xFF));
    paquete.append(4, '\0');
    paquete[6] = 1;
    paquete.append(datos);
    const char* p = paquete.constData();
    size_t resto = size_t(paquete.size());
    while (resto > 0) {
        const ssize_t w = ::write(s, p, resto);
        if (w <= 0) { return; }
        p += w;
        resto -= size_t(w);
    }
}

// Integers in tokens are little-endian (0x1234 goes out as 34 12); the pre-login option table is
// big-endian, hence u16be.
void u16(QByteArray& b, unsigned v) { b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); }
void u16be(QByteArray& b, unsigned v) { b.append(char((v >> 8) & 0xFF)).append(char(v & 0xFF)); }
void u32(QByteArray& b, quint32 v) { for (int i = 0; i < 4; ++i) { b.append(char((v >> (8 * i)) & 0xFF)); } }

void ucs2(QByteArray& b, const QString& t)
{
    for (const QChar c : t) { u16(b, c.unicode()); }
}

QByteArray respuestaPreLogin()
{
    // VERSION, ENCRYPTION (not supported), INSTOPT, THREADID, MARS, then their data.
    const unsigned char opciones[] = {0x00, 0x01, 0x02, 0x03, 0x04};
    const unsigned largos[] = {6, 1, 1, 0, 1};
    QByteArray cabeza;
    // Five entries of 5 bytes and the terminator come first, so the data starts at 26; the offsets
    // are 26, 32, 33, 34 and 34. The lengths must add up to the 9 bytes of datos.
    unsigned desplazamiento = 5 * 5 + 1;
    for (int i = 0; i < 5; ++i) {
        cabeza.append(char(opciones[i]));
        u16be(cabeza, desplazamiento);
        u16be(cabeza, largos[i]);
        desplazamiento += largos[i];
    }
    cabeza.append(char(0xFF));
    const char datos[] = {0x0F, 0x00, 0x07, char(0xD0), 0x00, 0x00, /*encryption*/ 0x02, /*instopt*/ 0x00, /*mars*/ 0x00};
    cabeza.append(datos, sizeof datos);
    return cabeza;
}

// An ERROR token, then a DONE token. The body is built apart because its byte length goes before
// it, while the lengths of the texts inside count UTF-16 units.
QByteArray respuestaRechazo(const Rechazo& r)
{
    const QString servidor = QStringLiteral("PRUEBA");
    QByteArray cuerpo;
    u32(cuerpo, quint32(r.numero));
    cuerpo.append(char(1));    // state
    cuerpo.append(char(14));   // class: a login failure
    u16(cuerpo, unsigned(r.mensaje.size()));
    ucs2(cuerpo, r.mensaje);
    cuerpo.append(char(servidor.size()));
    ucs2(cuerpo, servidor);
    cuerpo.append(char(0));    // no procedure
    u32(cuerpo, 1);            // line
    QByteArray t;
    t.append(char(0xAA));
    u16(t, unsigned(cuerpo.size()));
    t.append(cuerpo);
    t.append(char(0xFD));
    u16(t, 0x0002);            // DONE_ERROR
    u16(t, 0);
    t.append(8, '\0');
    return t;
}

// At posicion lie two 16-bit values: the text's offset in the message and its length in
// characters. A text reaching past the end gives an empty string.
QString textoLogin(const QByteArray& d, int posicion, bool clave)
{
    if (d.size() < posicion + 4) { return {}; }
    auto leer16 = [&](int at) { return unsigned(uchar(d[at])) | (unsigned(uchar(d[at + 1])) << 8); };
    const unsigned desde = leer16(posicion);
    const unsigned letras = leer16(posicion + 2);
    if (d.size() < qsizetype(desde + 2 * letras)) { return {}; }
    QString t;
    for (unsigned i = 0; i < letras; ++i) {
        unsigned char b0 = uchar(d[desde + 2 * i]);
        unsigned char b1 = uchar(d[desde + 2 * i + 1]);
        if (clave) {
            // The password travels with each byte's halves swapped and XORed with 0xA5.
            b0 ^= 0xA5;
            b1 ^= 0xA5;
            // The XOR comes off before the swap: 'a' (0x61) travels as 0xB3, which becomes 0x16
            // and then 0x61.
            b0 = uchar((b0 << 4) | (b0 >> 4));
            b1 = uchar((b1 << 4) | (b1 >> 4));
        }
        t += QChar(char16_t(b0 | (b1 << 8)));
    }
    return t;
}

} // namespace

ServidorTds::ServidorTds(Rechazo rechazo) : m_rechazo(std::move(rechazo))
{
    // Settled before the thread starts, as the thread reads m_rechazo without the lock.
    if (m_rechazo.mensaje.isEmpty()) { m_rechazo.mensaje = QStringLiteral("Login failed."); }
    m_escucha = escuchar(&m_puerto);
    m_hilo = std::thread([this] { servir(); });
}

ServidorTds::ServidorTds() : m_callado(true)
{
    m_escucha = escuchar(&m_puerto);
    m_hilo = std::thread([this] { servir(); });
}

ServidorTds::~ServidorTds()
{
    m_fin = true;
    if (m_hilo.joinable()) { m_hilo.join(); }
    if (m_escucha >= 0) { ::close(m_escucha); }
}

Login ServidorTds::ultimoLogin() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_login;
}

void ServidorTds::servir()
{
    if (m_escucha < 0) { return; }
    while (esperar(m_escucha, m_fin)) {
        const int cliente = ::accept(m_escucha, nullptr, nullptr);
        if (cliente < 0) { continue; }
        atender(cliente);
        ::close(cliente);
    }
}

void ServidorTds::atender(int cliente)
{
    if (m_callado) {
        // Holds the connection open without a word until the client gives up.
        char basura[512];
        while (esperar(cliente, m_fin) && ::read(cliente, basura, sizeof basura) > 0) {}
        return;
    }
    unsigned char tipo = 0;
    QByteArray datos;
    while (leerMensaje(cliente, &tipo, &datos, m_fin)) {
        if (tipo == kPreLogin) {
            enviar(cliente, respuestaPreLogin());
        } else if (tipo == kLogin7) {
            {
                std::lock_guard<std::mutex> l(m_mutex);
                // 40, 44 and 68 are where LOGIN7 keeps the offset and length of user, password and
                // database. They are stored before the refusal is sent, so a test whose login has
                // just failed can already read them.
                m_login.usuario = textoLogin(datos, 40, false);
                m_login.clave = textoLogin(datos, 44, true);
                m_login.baseDatos = textoLogin(datos, 68, false);
            }
            enviar(cliente, respuestaRechazo(m_rechazo));
            return;
        } else {
            return;
        }
    }
}

int puertoSinServidor()
{
    int puerto = 0;
    const int s = escuchar(&puerto);
    if (s >= 0) { ::close(s); }
    return puerto;
}

} // namespace testtds
