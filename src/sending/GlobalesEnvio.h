#pragma once

namespace sending {

// The process-wide values of sending and file transfer. UI thread only.
struct GlobalesEnvio {
    // Set by an unattended FTP run that starts from a parameter text, cleared by
    // one that starts blank, never reset at a run's end. While set, transfers
    // drive the notification window's bar instead of the FTP status window's.
    bool FtpAutomatico = false;
};

GlobalesEnvio& globalesEnvio();
// Back to the state of a program that has just started (tests).
void reiniciarGlobalesEnvio();

} // namespace sending
