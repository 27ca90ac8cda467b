#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace suite {

// Answers of AbrirConPrograma, in the convention of the shell call it replaces:
// above 32 means done.
namespace ResultadoAbrir {
constexpr long ArchivoInexistente = 2;
constexpr long SinPrograma = 31;
constexpr long Abierto = 33;
} // namespace ResultadoAbrir

// The machine, the session user, the user's private temporary folder, and
// opening a file with its program. UI thread only.
class InformacionSistema {
public:
    // Opens a URL with the desktop's program for it (QDesktopServices by default).
    using Abridor = std::function<bool(const QUrl&)>;
    // Starts a program without a shell, with its arguments as a list (QProcess by default).
    using Lanzador = std::function<bool(const QString& programa, const QStringList& argumentos, const QString& carpeta)>;

    InformacionSistema();

    QString NombreEquipo() const;
    QString UsuarioSesion() const;
    // Another machine name and session user for the rest of the run (tests, and a
    // station that must pass for another); empty texts go back to the real ones.
    void setIdentidad(const QString& equipo, const QString& usuario)
    {
        m_equipo = equipo;
        m_usuario = usuario;
    }

    // This run's own folder for its pages and temporary files, with a trailing
    // '/': a new folder of mode 0700 inside CarpetaUsuario, made on first use
    // (again if it disappears), never shared with another running copy of the
    // program, and removed with its contents when the program ends. Throws
    // RuntimeError, naming the folder and the reason, when it cannot be made.
    QString CarpetaTemporal() const;
    // The user's own temporary folder, shared by the user's runs (the error log
    // lives there), with a trailing '/': $XDG_RUNTIME_DIR/lupario when that
    // runtime folder exists, else <temp>/lupario-<uid>. It is created with mode
    // 0700 when missing and its mode is set back to 0700 when it is wider. A
    // folder of that name that is a link or belongs to another user is never
    // used: a fresh private folder is made instead. Throws RuntimeError when no
    // folder can be made.
    QString CarpetaUsuario() const;

    // Opens a file (or a URL) with the program the desktop associates with it.
    // numero and modo (the window mode) are accepted in the callers' order; the
    // desktop decides how the program shows. Double quotes around the path are
    // removed; a relative path is taken in carpeta. An empty operation, "open" or
    // "explore" opens; when parametros are given and the file is an executable it
    // is started with them as its arguments (split like a command line, never run
    // by a shell). Returns ResultadoAbrir::Abierto, ArchivoInexistente or
    // SinPrograma (also for any other operation).
    long AbrirConPrograma(int numero, const QString& operacion, const QString& archivo, const QString& parametros = {},
                          const QString& carpeta = {}, int modo = 1);

    void setAbridor(Abridor abridor) { m_abridor = std::move(abridor); }
    void setLanzador(Lanzador lanzador) { m_lanzador = std::move(lanzador); }

private:
    QString m_equipo;
    QString m_usuario;
    Abridor m_abridor;
    Lanzador m_lanzador;
};

} // namespace suite
