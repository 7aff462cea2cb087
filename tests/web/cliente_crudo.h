// A raw HTTP client for the server tests: a socket from a chosen loopback
// address, bytes sent as they are, answers read by their framing. Loopback
// only; every wait has a limit.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace tarvelo::prueba {

struct Respondido {
  int status = 0;
  std::string cabeza, cuerpo;
  // The answer says the connection ends after it.
  bool cierra() const {
    std::string v = cabecera("Connection");
    for (auto& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return v == "close";
  }
  std::string cabecera(std::string_view n) const {
    std::string low(cabeza);
    for (auto& c : low) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string k = "\r\n" + std::string(n) + ":";
    for (auto& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto p = low.find(k);
    if (p == std::string::npos) return {};
    p += k.size();
    auto e = cabeza.find("\r\n", p);
    std::string v = cabeza.substr(p, e - p);
    while (!v.empty() && v.front() == ' ') v.erase(0, 1);
    return v;
  }
};

class Crudo {
 public:
  // Connects from desde (e.g. "127.0.0.2") to 127.0.0.1:puerto; fd < 0 on failure.
  Crudo(int puerto, const char* desde = "127.0.0.1") {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, desde, &local.sin_addr);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(static_cast<uint16_t>(puerto));
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
    int uno = 1;
    if (fd_ >= 0) ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &uno, sizeof uno);
  }
  ~Crudo() {
    if (fd_ >= 0) ::close(fd_);
  }
  Crudo(const Crudo&) = delete;
  Crudo& operator=(const Crudo&) = delete;
  Crudo(Crudo&& o) noexcept : fd_(o.fd_), resto_(std::move(o.resto_)) { o.fd_ = -1; }

  bool ok() const { return fd_ >= 0; }
  bool enviar(std::string_view b) {
    while (!b.empty()) {
      ssize_t n = ::send(fd_, b.data(), b.size(), MSG_NOSIGNAL);
      if (n <= 0) return false;
      b.remove_prefix(static_cast<size_t>(n));
    }
    return true;
  }
  void cerrarEnvio() { ::shutdown(fd_, SHUT_WR); }

  // The next answer, or none when the connection ended or the time ran out.
  // sinCuerpo: the answer to a HEAD, whose length names no bytes that follow.
  std::optional<Respondido> leer(std::chrono::milliseconds limite = std::chrono::seconds(5),
                                 bool sinCuerpo = false) {
    auto hasta = std::chrono::steady_clock::now() + limite;
    Respondido r;
    size_t fin;
    while ((fin = resto_.find("\r\n\r\n")) == std::string::npos)
      if (!mas(hasta)) return std::nullopt;
    r.cabeza = resto_.substr(0, fin + 2);
    resto_.erase(0, fin + 4);
    r.status = std::atoi(r.cabeza.c_str() + 9);
    if (r.status == 100) return leer(limite, sinCuerpo);
    if (sinCuerpo) return r;
    if (auto cl = r.cabecera("Content-Length"); !cl.empty()) {
      size_t n = std::stoul(cl);
      while (resto_.size() < n)
        if (!mas(hasta)) return std::nullopt;
      r.cuerpo = resto_.substr(0, n);
      resto_.erase(0, n);
    } else if (r.cabecera("Transfer-Encoding") == "chunked") {
      while (true) {
        size_t e;
        while ((e = resto_.find("\r\n")) == std::string::npos)
          if (!mas(hasta)) return std::nullopt;
        size_t n = std::stoul(resto_.substr(0, e), nullptr, 16);
        while (resto_.size() < e + 2 + n + 2)
          if (!mas(hasta)) return std::nullopt;
        r.cuerpo += resto_.substr(e + 2, n);
        resto_.erase(0, e + 2 + n + 2);
        if (n == 0) break;
      }
    }
    return r;
  }
  // True when the server ended the connection (within the limit) with
  // nothing more to read.
  bool cerradoPorElServidor(std::chrono::milliseconds limite) {
    auto hasta = std::chrono::steady_clock::now() + limite;
    while (mas(hasta)) {
    }
    return cerrado_ && resto_.empty();
  }
  const std::string& resto() const { return resto_; }

 private:
  bool mas(std::chrono::steady_clock::time_point hasta) {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  hasta - std::chrono::steady_clock::now())
                  .count();
    if (cerrado_) return false;
    pollfd p{fd_, POLLIN, 0};  // past the limit: only what is already there
    if (::poll(&p, 1, static_cast<int>(std::max<long long>(ms, 0))) <= 0) return false;
    char b[65536];
    ssize_t n = ::recv(fd_, b, sizeof b, 0);
    if (n <= 0) {
      cerrado_ = true;
      return false;
    }
    resto_.append(b, static_cast<size_t>(n));
    return true;
  }
  int fd_ = -1;
  bool cerrado_ = false;
  std::string resto_;
};

// One GET on a fresh connection, with the Host the frame accepts.
inline std::string pedidoGet(std::string_view ruta, std::string_view extra = "") {
  return "GET " + std::string(ruta) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + std::string(extra) +
         "\r\n";
}

inline std::string pedidoPost(std::string_view ruta, std::string_view tipo, std::string_view cuerpo,
                              std::string_view extra = "") {
  return "POST " + std::string(ruta) +
         " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: " + std::string(tipo) +
         "\r\nContent-Length: " + std::to_string(cuerpo.size()) + "\r\n" + std::string(extra) +
         "\r\n" + std::string(cuerpo);
}

}  // namespace tarvelo::prueba
