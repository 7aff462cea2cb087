/*
 * Shows the progress of a piece of work while it runs: mostrar starts the work on its own thread
 * and stays in a poll loop on the calling one. Reports change est_ under mu_ and then put a byte
 * in a non-blocking pipe, which ends the poll. The loop copies est_ and hands the copy to dibujar
 * or escribirPlano, so the lock is not held during slow output. Signals come through a descriptor
 * in the same poll, so reports, keys and Ctrl-C are handled one after another on a single thread.
 */
#include "installer/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <thread>

namespace tarvelo::instalador {
namespace {

constexpr const char* kBorrar = "\x1b[H\x1b[2J";
constexpr const char* kVerde = "\x1b[32m";
constexpr const char* kRojo = "\x1b[31m";
constexpr const char* kNormal = "\x1b[0m";
constexpr const char* kNegrita = "\x1b[1m";

constexpr const char* kNoSeCorta =
    "La instalación no se puede cortar a mitad de camino: esperá a que termine.";
constexpr const char* kCerrar = "Tocá Enter para cerrar.";

std::string porcentaje(int avance) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "[%3d%%] ", avance);
  return buf;
}

// The text with its first line after the percentage and the others under it.
std::string conAvance(const std::string& texto, int avance, const std::string& margen = "") {
  std::string out = margen + porcentaje(avance);
  for (char c : texto) {
    out += c;
    // Seven blanks are the width of porcentaje for up to three digits: after "[ 30%] " the later
    // lines start under the first one's text.
    if (c == '\n') out += margen + "       ";
  }
  return out + "\n";
}

// The line end goes before each line but the first, so the result has none at its end and an empty
// list gives "".
std::string unir(const std::vector<std::string>& lineas) {
  std::string out;
  for (size_t i = 0; i < lineas.size(); ++i) out += (i ? "\n" : "") + lineas[i];
  return out;
}

}  // namespace

Terminal::Terminal(std::string subtitulo, int entrada, int salida)
    : subtitulo_(std::move(subtitulo)), entrada_(entrada), salida_(salida) {
  // Non-blocking on both ends: a report must not wait on a full pipe, and mostrar empties the pipe
  // by reading until a read fails.
  if (::pipe2(tubo_, O_CLOEXEC | O_NONBLOCK) != 0) tubo_[0] = tubo_[1] = -1;
}

Terminal::~Terminal() {
  if (tubo_[0] >= 0) ::close(tubo_[0]);
  if (tubo_[1] >= 0) ::close(tubo_[1]);
}

// The byte stays in the pipe until it is read, so a report made between mostrar's copy of the
// state and its poll still ends that poll.
void Terminal::despertar() {
  if (tubo_[1] >= 0) {
    char c = 1;
    (void)!::write(tubo_[1], &c, 1);  // a full pipe already wakes the reader
  }
}

void Terminal::aviso(const std::string& texto) {
  {
    std::lock_guard<std::mutex> g(mu_);
    est_.avisos.push_back(texto);
  }
  // After the change, not before: a wake-up sent first could be used up on the old state, and the
  // new one would wait for the next event.
  despertar();
}

void Terminal::fin(bool fallo, const std::vector<std::string>& lineas) {
  {
    std::lock_guard<std::mutex> g(mu_);
    est_.texto = unir(lineas);
    est_.termino = true;
    est_.fallo = fallo;
    if (!fallo) est_.avance = 100;  // a failure leaves it where it stopped
  }
  despertar();
}

void Terminal::paso(const std::string& texto, int avance) {
  {
    std::lock_guard<std::mutex> g(mu_);
    est_.texto = texto;
    est_.avance = avance;
  }
  despertar();
}

// write may take only part of the text, so this goes on from where it stopped.
void Terminal::escribirTodo(const std::string& s) {
  const char* p = s.data();
  size_t left = s.size();
  while (left > 0) {
    ssize_t n = ::write(salida_, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a terminal gone away: nobody reads it any more
    p += n;
    left -= static_cast<size_t>(n);
  }
}

void Terminal::dibujar(const Estado& e, bool rechazado) {
  std::string s = kBorrar;
  s += std::string(" ") + kNegrita + "Instalador de Tarvelo" + kNormal + "\n";
  s += " " + subtitulo_ + "\n";
  s += " ────────────────────────────────────────────────\n\n";
  if (e.termino) {
    s += " " + porcentaje(e.avance) + "\n";
    std::string linea;
    // Runs one position past the end so that the last line, which has no line end, is written too:
    // "a\nb" gives two coloured lines.
    for (size_t i = 0; i <= e.texto.size(); ++i) {
      if (i == e.texto.size() || e.texto[i] == '\n') {
        s += std::string(" ") + (e.fallo ? kRojo : kVerde) + linea + kNormal + "\n";
        linea.clear();
      } else {
        linea += e.texto[i];
      }
    }
  } else {
    s += conAvance(e.texto, e.avance, " ");
  }
  if (!e.avisos.empty()) {
    s += "\n";
    for (const auto& a : e.avisos) s += " ! " + a + "\n";
  }
  if (e.termino) {
    s += std::string("\n ") + kCerrar + "\n";
  } else if (rechazado) {
    s += std::string("\n ") + kNoSeCorta + "\n";
  }
  escribirTodo(s);
}

// Writes only what is new since the last call. A report with the same text and another percentage
// writes nothing, and a text replaced before the loop copied it is skipped. The warnings need only
// a count, because est_.avisos only grows. The three written-so-far fields are used by mostrar's
// thread alone and need no lock.
void Terminal::escribirPlano(const Estado& e) {
  std::string s;
  if (!e.termino && e.texto != textoEscrito_) {
    s += conAvance(e.texto, e.avance);
    textoEscrito_ = e.texto;
  }
  for (; avisosEscritos_ < e.avisos.size(); ++avisosEscritos_)
    s += "Aviso: " + e.avisos[avisosEscritos_] + "\n";
  if (e.termino && !finEscrito_) {
    s += e.texto + "\n";
    finEscrito_ = true;
  }
  escribirTodo(s);
}

void Terminal::mostrar(const std::function<void()>& trabajo) {
  // Blocked here, before the second thread exists, so that no thread takes
  // them: they wait for the signal descriptor below. Started programs get
  // the defaults back (platform/procesos.h).
  sigset_t senales;
  sigemptyset(&senales);
  sigaddset(&senales, SIGINT);
  sigaddset(&senales, SIGHUP);
  sigaddset(&senales, SIGQUIT);
  pthread_sigmask(SIG_BLOCK, &senales, nullptr);
  ::signal(SIGPIPE, SIG_IGN);
  int sfd = ::signalfd(-1, &senales, SFD_CLOEXEC);

  // Both ends must be terminals: with the output sent to a file there is no screen to redraw, and
  // without a keyboard nobody could press Enter.
  const bool tty = ::isatty(entrada_) && ::isatty(salida_);
  termios original{};
  const bool modoCambiado = tty && ::tcgetattr(entrada_, &original) == 0;
  if (modoCambiado) {
    termios t = original;
    // ISIG stays on, so Ctrl-C still becomes a SIGINT and reaches the signal descriptor instead of
    // arriving as a key.
    t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);  // keys neither echoed nor line-buffered
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    ::tcsetattr(entrada_, TCSANOW, &t);
    escribirTodo("\x1b[?25l");
  }

  std::atomic<bool> trabajoListo{false};
  std::thread hilo([&] {
    trabajo();
    // Set before the wake-up, so the pass it causes sees the work as over even when trabajo never
    // called fin.
    trabajoListo = true;
    despertar();
  });

  bool colgado = false, rechazado = false, cerrar = false;
  while (true) {
    // Read before the copy: once the work is over, the copy holds its last
    // report, so the end is drawn before the loop stops.
    const bool listo = trabajoListo;
    Estado e;
    {
      std::lock_guard<std::mutex> g(mu_);
      e = est_;
    }
    if (!colgado) tty ? dibujar(e, rechazado) : escribirPlano(e);
    const bool terminado = e.termino || listo;
    // Tested after drawing, so the final state is shown first. On a terminal the loop goes on
    // until something sets cerrar; without one, or after a hang-up, the end of the work is enough.
    if (cerrar || (terminado && (!tty || colgado))) break;
    // poll skips negative descriptors, so the third entry stays idle until the work is over and
    // Enter has a meaning.
    pollfd fds[3] = {{tubo_[0], POLLIN, 0}, {sfd, POLLIN, 0}, {-1, POLLIN, 0}};
    if (tty && terminado && !colgado) fds[2].fd = entrada_;
    if (::poll(fds, 3, -1) < 0 && errno != EINTR) break;
    if (fds[0].revents) {
      char buf[64];
      // Empties the pipe, so several reports waiting together cost one redraw.
      while (::read(tubo_[0], buf, sizeof buf) > 0) {
      }
    }
    if (fds[1].revents & POLLIN) {
      signalfd_siginfo info{};
      if (::read(sfd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
        // terminado was worked out before the poll, so the signal is judged by the state last
        // drawn. During the work a hang-up only stops the drawing, and the other two signals only
        // bring up the notice.
        if (terminado) {
          cerrar = true;
        } else if (info.ssi_signo == SIGHUP) {
          colgado = true;
        } else {
          rechazado = true;
        }
      }
    }
    if (fds[2].revents) {
      char buf[64];
      ssize_t n = ::read(entrada_, buf, sizeof buf);
      // End of input or a read error closes as well; otherwise the descriptor would stay ready and
      // the loop would spin.
      if (n <= 0) cerrar = true;
      for (ssize_t i = 0; i < n; ++i)
        if (buf[i] == '\n' || buf[i] == '\r') cerrar = true;
    }
  }
  // fin may come before trabajo returns, and the thread uses this function's locals by reference,
  // so it must end before they go away.
  hilo.join();
  if (modoCambiado && !colgado) {
    escribirTodo("\x1b[?25h");
    ::tcsetattr(entrada_, TCSANOW, &original);
  }
  if (sfd >= 0) ::close(sfd);
}

}  // namespace tarvelo::instalador
