/*
 * Sends bytes to a serial device and blocks until they are handed over. abrir drops any earlier
 * port, opens the new one and keeps it only if every line setting was accepted, so a failed
 * opening leaves m_puerto null. escribir queues the bytes and then drains them; cerrar, which the
 * destructor also runs, drains what is left before it lets go of the device.
 */
#include "platform/serial/PuertoSerie.h"

#include <QSerialPort>

namespace serial {

namespace {

// A ticket of a few hundred bytes takes well under a second at 9600 baud.
constexpr int kEsperaMs = 5000;

} // namespace

PuertoSerie::PuertoSerie() = default;

PuertoSerie::~PuertoSerie() { cerrar(); }

bool PuertoSerie::abrir(const QString& dispositivo)
{
    cerrar();
    m_error.clear();
    m_puerto = std::make_unique<QSerialPort>();
    m_puerto->setPortName(dispositivo);
    if (!m_puerto->open(QIODevice::WriteOnly)) {
        m_error = m_puerto->errorString();
        m_puerto.reset();
        return false;
    }
    // Set on the open port, so a device that refuses a setting shows it here; the chain stops at
    // the first refusal.
    const bool ajustado = m_puerto->setBaudRate(QSerialPort::Baud9600) && m_puerto->setDataBits(QSerialPort::Data8) &&
                          m_puerto->setParity(QSerialPort::NoParity) && m_puerto->setStopBits(QSerialPort::OneStop) &&
                          m_puerto->setFlowControl(QSerialPort::NoFlowControl);
    if (!ajustado) {
        m_error = m_puerto->errorString();
        m_puerto->close();
        m_puerto.reset();
        return false;
    }
    return true;
}

bool PuertoSerie::abierto() const { return m_puerto && m_puerto->isOpen(); }

bool PuertoSerie::escribir(const QByteArray& bytes)
{
    if (!abierto()) {
        m_error = QStringLiteral("El puerto no está abierto.");
        return false;
    }
    qint64 escritos = 0;
    while (escritos < bytes.size()) {
        // The port may accept only part of the bytes; the next turn continues after those.
        const qint64 n = m_puerto->write(bytes.constData() + escritos, bytes.size() - escritos);
        if (n < 0) {
            m_error = m_puerto->errorString();
            return false;
        }
        escritos += n;
    }
    while (m_puerto->bytesToWrite() > 0) {
        // The limit holds for each wait, not for the whole text, so a long write may take more
        // than 5 seconds while bytes keep leaving.
        if (!m_puerto->waitForBytesWritten(kEsperaMs)) {
            m_error = m_puerto->errorString();
            return false;
        }
    }
    return true;
}

void PuertoSerie::cerrar()
{
    if (!m_puerto) { return; }
    if (m_puerto->isOpen()) {
        // A failed wait ends the loop, so a device that takes no more bytes cannot block the
        // closing for ever.
        while (m_puerto->bytesToWrite() > 0 && m_puerto->waitForBytesWritten(kEsperaMs)) {}
        m_puerto->flush();
        m_puerto->close();
    }
    m_puerto.reset();
}

} // namespace serial
