// The update tests' outside world: the HTTPS server of tests/servidor_https.py
// (a test CA made by openssl at run time, status, delay and size per path, a
// log of every request) and the maker's signing done by the openssl tool over
// a key made at run time, as an independent signer would.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/procesos.h"
#include "tests/carpeta_temporal.h"
#include "web/recuperar_codigo.h"

namespace tarvelo::prueba {

class ServidorHttps {
 public:
  ServidorHttps() : carpeta_("tarvelo-https-") {
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlives a test that crashed
      int nulo = ::open("/dev/null", O_RDWR);
      ::dup2(nulo, 1);
      ::dup2(nulo, 2);
      std::string script = std::string(TARVELO_SOURCE_DIR) + "/tests/servidor_https.py";
      ::execl("/usr/bin/python3", "python3", script.c_str(), carpeta_.str().c_str(), nullptr);
      ::_exit(127);
    }
    const auto hasta = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!std::filesystem::exists(carpeta_ / "puerto")) {
      if (std::chrono::steady_clock::now() > hasta) throw std::runtime_error("sin servidor https");
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    puerto_ = contenido(carpeta_ / "puerto");
    ca_ = contenido(carpeta_ / "ca.pem");
  }
  ~ServidorHttps() {
    ::kill(pid_, SIGTERM);
    int st = 0;
    ::waitpid(pid_, &st, 0);
  }
  std::string url() const { return "https://127.0.0.1:" + puerto_; }
  const std::string& ca() const { return ca_; }
  // Sets the answers, path -> {status, cuerpo | archivo | tam, demora, ...}.
  void responder(const nlohmann::json& tabla) const {
    escribirArchivo(carpeta_ / "respuestas.tmp", tabla.dump());
    std::filesystem::rename(carpeta_ / "respuestas.tmp", carpeta_ / "respuestas.json");
  }
  // The requests so far, "GET /path" a line; olvidar() starts it again.
  std::string pedidos() const {
    std::error_code ec;
    return std::filesystem::exists(carpeta_ / "pedidos.log", ec)
               ? contenido(carpeta_ / "pedidos.log")
               : "";
  }
  void olvidar() const {
    std::error_code ec;
    std::filesystem::remove(carpeta_ / "pedidos.log", ec);
  }
  const CarpetaTemporal& carpeta() const { return carpeta_; }

 private:
  CarpetaTemporal carpeta_;
  pid_t pid_ = -1;
  std::string puerto_, ca_;
};

// An Ed25519 key made by `openssl genpkey`; signatures by `openssl pkeyutl -rawin`.
class FirmaOpenssl {
 public:
  FirmaOpenssl() : carpeta_("tarvelo-firma-") {
    correr({"genpkey", "-algorithm", "ed25519", "-out", llave()});
    std::string der = (carpeta_ / "pub.der").string();
    correr({"pkey", "-in", llave(), "-pubout", "-outform", "DER", "-out", der});
    std::string d = contenido(der);
    if (d.size() < 32) throw std::runtime_error("llave pública corta");
    publica_ = d.substr(d.size() - 32);
  }
  const std::string& publica() const { return publica_; }
  // The raw 64-byte signature of the bytes.
  std::string firmarCrudo(const std::string& msg) const {
    std::string in = carpeta_.escribir("msg", msg), out = (carpeta_ / "sig").string();
    correr({"pkeyutl", "-sign", "-rawin", "-inkey", llave(), "-in", in, "-out", out});
    return contenido(out);
  }
  std::string firmar(const std::string& msg) const { return base64URL(firmarCrudo(msg)); }

 private:
  std::string llave() const { return (carpeta_ / "k.pem").string(); }
  static void correr(const std::vector<std::string>& args) {
    Status st = platform::ejecutarYEsperar("openssl", args);
    if (!st.ok()) throw std::runtime_error("openssl: " + st.message());
  }
  CarpetaTemporal carpeta_;
  std::string publica_;
};

}  // namespace tarvelo::prueba
