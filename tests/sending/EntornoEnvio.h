/*
 * Gives each sending test clean process-wide state: session, settings, clock, dialog services and
 * secret store are reset before it, and the shared windows and the store are let go after it. The
 * file helpers work below a temporary program folder owned by the fixture. A derived fixture with
 * its own SetUp or TearDown has to call these.
 */
#pragma once

// What every sending test starts from: a fresh program folder, default
// deployment settings, no unattended run under way, no shared windows left,
// the user's remembered settings in a scratch folder and a secret store in memory.
#include "platform/dialogs/DefaultInstance.h"
#include "platform/dialogs/FileDialogService.h"
#include "platform/dialogs/InputBox.h"
#include "platform/dialogs/MessageService.h"
#include "platform/secrets/AlmacenSecretos.h"
#include "sending/FrmMsg.h"
#include "sending/FrmNotificacionRecepcioon.h"
#include "sending/GlobalesEnvio.h"
#include "sending/frmMainFTP.h"
#include "startup/AjustesPrograma.h"
#include "startup/Sesion.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class EntornoEnvio : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(m_programa.isValid());
        startup::reiniciarSesion();
        startup::setCarpetaDelPrograma(m_programa.path() + QLatin1Char('/'));
        startup::setAjustesPrograma(startup::AjustesPrograma{});
        startup::setReloj({});
        sending::reiniciarGlobalesEnvio();
        // Holds only for QSettings objects created afterwards in the INI format and user scope.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_usuario.path());
        auto almacen = std::make_unique<secrets::AlmacenEnMemoria>();
        // The plain pointer is taken before the move, which hands ownership over and leaves the
        // local one empty.
        m_secretos = almacen.get();
        secrets::setAlmacen(std::move(almacen));
        // Answers and boxes left by an earlier test would otherwise be taken for this one's.
        dialogs::MessageService::instance().clearAnswers();
        dialogs::MessageService::instance().clearShown();
        dialogs::InputBoxService::instance().clear();
        dialogs::FileDialogService::instance().clear();
    }

    void TearDown() override
    {
        dialogs::DefaultInstance<sending::frmMainFTP>::release();
        dialogs::DefaultInstance<sending::FrmNotificacionRecepcioon>::release();
        dialogs::DefaultInstance<sending::FrmMsg>::release();
        // The store from SetUp is given up here, so m_secretos must not be used after this.
        secrets::setAlmacen(nullptr);
        startup::setReloj({});
    }

    QString Programa() const { return m_programa.path() + QLatin1Char('/'); }
    QString EnPrograma(const QString& relativa) const { return m_programa.filePath(relativa); }
    void EscribirLocal(const QString& relativa, const QByteArray& datos) const
    {
        const QString ruta = EnPrograma(relativa);
        // Opening a file for writing does not create its folders.
        QDir().mkpath(QFileInfo(ruta).absolutePath());
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(datos);
    }
    QByteArray LeerLocal(const QString& relativa) const
    {
        QFile f(EnPrograma(relativa));
        // A missing file and an empty one both read as empty, so this cannot tell them apart.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The boxes shown so far, as "title|text".
    static QStringList Mensajes()
    {
        QStringList m;
        for (const auto& s : dialogs::MessageService::instance().shown()) { m << s.title + QLatin1Char('|') + s.text; }
        return m;
    }

    QTemporaryDir m_programa;
    QTemporaryDir m_usuario;
    secrets::AlmacenEnMemoria* m_secretos = nullptr;
};
