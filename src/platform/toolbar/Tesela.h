#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <QToolBar>

#include <array>
#include <cstdint>

class QAction;

namespace toolbar {

// Our toolbar for the data-entry windows, in place of the suite's own control:
// buttons known by a key text, a click event that carries the key, a key method
// that turns a button's key into a click, eight Boolean flags known by member id
// (each may govern one button's enabled state) and the StyleBar look that the
// window set-up writes. UI thread only.
class Tesela : public QToolBar {
    Q_OBJECT
    // The toolbar style of the station's settings: 0 raised buttons, any other
    // value flat ones. Written by name (setProperty) by the common window set-up.
    Q_PROPERTY(double StyleBar READ StyleBar WRITE setStyleBar)

public:
    // Member ids of the eight flags.
    static constexpr std::uint32_t PrimeraBandera = 0x6803000A;
    static constexpr std::uint32_t UltimaBandera = 0x68030011;
    static constexpr int CantidadBanderas = int(UltimaBandera - PrimeraBandera + 1);

    explicit Tesela(QWidget* parent = nullptr);

    // Adds a button. clave is its key (kept as given, compared ignoring letter
    // case; a key already present raises RuntimeError); tecla a Qt key code that
    // clicks it through ProcesarTecla (0: none).
    QAction* AgregarBoton(const QString& clave, const QString& texto, int tecla = 0, const QIcon& icono = {},
                          const QString& ayuda = {});
    // The button of a key, or null.
    QAction* Boton(const QString& clave) const;
    QStringList Claves() const;

    // Binds a flag to a button: from then on the flag is the button's enabled
    // state (the button takes the flag's current value at once). A flag may govern
    // one button; unknown ids or keys raise RuntimeError.
    void VincularBandera(std::uint32_t idMiembro, const QString& clave);
    // The flags, all True at first. An id outside the eight raises RuntimeError.
    void setBandera(std::uint32_t idMiembro, bool valor);
    bool Bandera(std::uint32_t idMiembro) const;

    // The key method: a key code that belongs to a visible, enabled button clicks
    // it and comes back as 0; any other code comes back unchanged.
    void ProcesarTecla(int& codigoTecla);

    // Clicks a button as the user would: nothing for a hidden, disabled or
    // unknown button. Returns whether the click was made.
    bool Pulsar(const QString& clave);

    double StyleBar() const { return m_styleBar; }
    void setStyleBar(double estilo);

signals:
    // A button was clicked; the key as it was added.
    void Click(const QString& clave);

private:
    struct BotonTesela {
        QString clave;
        QAction* accion = nullptr;
        int tecla = 0;
    };

    const BotonTesela* buscar(const QString& clave) const;
    static int indiceBandera(std::uint32_t idMiembro);
    void aplicarEstilo();

    QList<BotonTesela> m_botones;
    std::array<bool, CantidadBanderas> m_banderas{};
    std::array<QString, CantidadBanderas> m_vinculos;
    double m_styleBar = 0;
};

} // namespace toolbar
