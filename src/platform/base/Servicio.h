#pragma once

namespace base {

// The one way one subsystem installs a service for another that cannot call it
// directly (the caller's library lies below the provider's, or tests script the
// service): the caller declares what it needs as an abstract class; the provider
// derives from it and installs an instance, which it keeps alive, with
// Servicio<Interfaz>::Instalar at start (main(), or a test); the caller asks
// Servicio<Interfaz>::Instalado() each time and does without while it is null.
// Tests install theirs for a scope with Servicio<Interfaz>::Instalacion. UI thread only.
template <class Interfaz>
class Servicio {
public:
    static Interfaz* Instalado() { return ranura(); }
    // Not owned; null leaves the service uninstalled.
    static void Instalar(Interfaz* servicio) { ranura() = servicio; }

    // Installs a service for the life of this object and then puts back the one before.
    class Instalacion {
    public:
        explicit Instalacion(Interfaz* servicio) : m_anterior(Instalado()) { Instalar(servicio); }
        ~Instalacion() { Instalar(m_anterior); }
        Instalacion(const Instalacion&) = delete;
        Instalacion& operator=(const Instalacion&) = delete;

    private:
        Interfaz* m_anterior;
    };

private:
    static Interfaz*& ranura()
    {
        static Interfaz* servicio = nullptr;
        return servicio;
    }
};

} // namespace base
