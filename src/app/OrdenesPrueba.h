#pragma once

// A test driver's hold on a running copy of the program, so that tests can run
// several real copies side by side. Only the test builds of the programs carry
// it (built with LUPARIO_ORDENES_PRUEBA defined); in the shipped programs these
// calls are empty. In a test build it is off unless the environment variable
// LUPARIO_ORDENES_PRUEBA is "1". Then every message box answers with its
// default button at once and is reported, and orders read on standard input
// drive the main window. Each report is one line of JSON on standard output:
//   {"mensaje":{"titulo":..,"texto":..,"estilo":n}}   a message box
//   {"listo":{"carpeta":..,"pid":n}}                  the main window shows
//   {"pagina":path} {"ok":order} {"error":text}       the answer to an order
// Orders, one JSON array a line, answered one at a time in their order:
//   ["F9"]               loads the list; answers when the page has loaded
//   ["F2"]               the same with F2 (the analysis window's search)
//   ["clic", text]       clicks the main page's first link whose HREF holds text
//   ["boton", name]      clicks the button of that object name once one shows
//   ["salir"]            closes the main window (also at the end of the input)

class QWidget;

namespace app {

#ifdef LUPARIO_ORDENES_PRUEBA
bool OrdenesPruebaActivas();
// Before anything can show a message box.
void PrepararOrdenesPrueba();
// Once the main window is shown.
void AtenderOrdenesPrueba(QWidget* ventana);
#else
inline bool OrdenesPruebaActivas() { return false; }
inline void PrepararOrdenesPrueba() {}
inline void AtenderOrdenesPrueba(QWidget*) {}
#endif

} // namespace app
