// The front end a person sees: the installer's progress in the terminal it
// was started from.
//
// On a terminal the screen is redrawn on each report: the title, the step's
// text after its percentage ("[ 30%] Copiando archivos..."), the warnings
// below it, and at the end the final lines in green (or red when it failed)
// with "Tocá Enter para cerrar.". Until fin, Ctrl-C and a hang-up are
// refused (a notice says why; a cut installation would leave the shop
// without its program); after it, Enter, Ctrl-C or a hang-up close. Without
// a terminal each report is written as plain lines and nothing is waited for.
//
// mostrar runs on the installer's first thread; the installation runs on a
// second one and reports through aviso, fin and paso, which only change the
// state under mu and wake the first thread: every write to the terminal
// happens there. Reports that come faster than the screen is drawn may be
// drawn together; the final state always is.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "installer/pantalla.h"

namespace tarvelo::instalador {

class Terminal : public Pantalla {
 public:
  // entrada and salida are the descriptors read and written (0 and 1).
  Terminal(std::string subtitulo, int entrada = 0, int salida = 1);
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Runs trabajo on a second thread and shows its reports until the user
  // closes the screen (on a terminal) or until trabajo returns (without one).
  void mostrar(const std::function<void()>& trabajo);

  void aviso(const std::string& texto) override;
  void fin(bool fallo, const std::vector<std::string>& lineas) override;
  void paso(const std::string& texto, int avance) override;

 private:
  struct Estado {
    std::string texto;
    std::vector<std::string> avisos;
    int avance = 0;
    bool termino = false;
    bool fallo = false;
  };
  void despertar();
  void dibujar(const Estado& e, bool rechazado);
  void escribirPlano(const Estado& e);
  void escribirTodo(const std::string& s);

  std::string subtitulo_;
  int entrada_, salida_;
  int tubo_[2] = {-1, -1};  // wakes mostrar after each report
  std::mutex mu_;
  Estado est_;  // guarded by mu_
  // Plain mode: what was already written.
  std::string textoEscrito_;
  size_t avisosEscritos_ = 0;
  bool finEscrito_ = false;
};

}  // namespace tarvelo::instalador
