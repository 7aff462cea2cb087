// Hostile clients for the server's tests and benchmark: slow heads, idle
// connections, idle kept-alive connections, wrong passwords. Each runs on its
// own threads from an address of its own (127.0.0.2 unless told) until it is
// destroyed; closed connections are opened again, as a real attacker would.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cliente_crudo.h"

namespace tarvelo::prueba {

enum class TipoAtaque {
  kLentos,       // heads sent one byte at a time, a byte a second per connection
  kQuietas,      // connections that send nothing
  kKeepAlive,    // one request each, then the connection kept open and idle
  kClavesMalas,  // clients posting wrong passwords as fast as they are answered
};

inline const char* nombreAtaque(TipoAtaque t) {
  switch (t) {
    case TipoAtaque::kLentos:
      return "cabezas lentas";
    case TipoAtaque::kQuietas:
      return "conexiones quietas";
    case TipoAtaque::kKeepAlive:
      return "keep-alive quietas";
    case TipoAtaque::kClavesMalas:
      return "claves equivocadas";
  }
  return "";
}

class Ataque {
 public:
  Ataque(int puerto, TipoAtaque tipo, int n, const char* desde = "127.0.0.2")
      : puerto_(puerto), desde_(desde) {
    if (tipo == TipoAtaque::kClavesMalas) {
      for (int i = 0; i < n; ++i) hilos_.emplace_back([this, i] { clavesMalas(i); });
    } else {
      hilos_.emplace_back([this, tipo, n] { conexiones(tipo, n); });
    }
  }
  ~Ataque() {
    fin_ = true;
    for (auto& t : hilos_) t.join();
  }
  Ataque(const Ataque&) = delete;
  Ataque& operator=(const Ataque&) = delete;

 private:
  std::unique_ptr<Crudo> abrir(TipoAtaque tipo) {
    auto c = std::make_unique<Crudo>(puerto_, desde_);
    if (!c->ok()) return c;
    if (tipo == TipoAtaque::kLentos) c->enviar("GET /ping HTTP/1.1\r\nHost: 127.0.0.1\r\nX-a: ");
    if (tipo == TipoAtaque::kKeepAlive) {
      c->enviar(pedidoGet("/ping"));
      c->leer(std::chrono::seconds(2));
    }
    return c;
  }

  void conexiones(TipoAtaque tipo, int n) {
    using namespace std::chrono_literals;
    std::vector<std::unique_ptr<Crudo>> cs;
    for (int i = 0; i < n && !fin_; ++i) cs.push_back(abrir(tipo));
    while (!fin_) {
      for (auto& c : cs) {
        if (fin_) break;
        bool vivo = c->ok();
        if (vivo && tipo == TipoAtaque::kLentos) vivo = c->enviar("a");
        if (vivo && tipo != TipoAtaque::kLentos) vivo = !c->cerradoPorElServidor(0ms);
        if (!vivo) c = abrir(tipo);
      }
      for (int i = 0; i < 10 && !fin_; ++i) std::this_thread::sleep_for(100ms);
    }
  }

  void clavesMalas(int i) {
    for (int k = 0; !fin_; ++k) {
      Crudo c(puerto_, desde_);
      std::string cuerpo = "usuario=intruso" + std::to_string(i) + "x" + std::to_string(k) +
                           "&clave=nada" + std::to_string(k);
      c.enviar(pedidoPost("/login", "application/x-www-form-urlencoded", cuerpo));
      c.leer(std::chrono::seconds(1));
    }
  }

  int puerto_;
  const char* desde_;
  std::atomic<bool> fin_{false};
  std::vector<std::thread> hilos_;
};

}  // namespace tarvelo::prueba
