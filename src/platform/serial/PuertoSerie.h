#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QSerialPort;

namespace serial {

// A serial port written to the way a ticket printer is driven: 9600 baud, 8 data bits, no
// parity, 1 stop bit, no flow control; nothing is read. Every write waits until the bytes are
// handed to the device, and closing waits until they have left. UI thread only.
class PuertoSerie {
public:
    PuertoSerie();
    ~PuertoSerie();
    PuertoSerie(const PuertoSerie&) = delete;
    PuertoSerie& operator=(const PuertoSerie&) = delete;

    // Opens the device (a path such as /dev/ttyS0); false, with the reason, when it does not open.
    bool abrir(const QString& dispositivo);
    bool abierto() const;
    // Writes all the bytes; false, with the reason, when they could not be written in time.
    bool escribir(const QByteArray& bytes);
    // Waits for the bytes still on their way and closes; harmless when closed.
    void cerrar();
    QString error() const { return m_error; }

private:
    std::unique_ptr<QSerialPort> m_puerto;
    QString m_error;
};

} // namespace serial
