#include "store/derivados.h"

#include <cstdio>
#include <cstdlib>

namespace tarvelo {

template <class P>
std::vector<uint64_t> Derivados::sello(const std::vector<P>& partes) const {
  if (partes.empty()) return {ultimoCambio_};
  std::vector<uint64_t> s;
  s.reserve(partes.size() + 1);
  s.push_back(revTodo_);
  for (const auto& p : partes) {
    auto it = revParte_.find(std::string_view(p));
    s.push_back(it == revParte_.end() ? 0 : it->second);
  }
  return s;
}

std::shared_ptr<const void> Derivados::obtenerCrudo(const candado& mu, std::string_view nombre,
                                                    std::type_index tipo, const Partes& partes,
                                                    const std::function<Valor()>& calcular) {
  // Asked before mu_ is taken: the lock's own mutex is never waited for
  // while mu_ is held (the lock runs cerrarEscritura holding it).
  const bool escritor = mu.escribiendo();
  std::unique_lock<std::mutex> g(mu_);
  const std::vector<uint64_t> s = sello(partes);
  auto it = entradas_.find(nombre);
  if (it != entradas_.end() && it->second.sello == s) {
    if (it->second.tipo != tipo) {
      std::fprintf(stderr, "derivados: %.*s pedido con otro tipo\n",
                   static_cast<int>(nombre.size()), nombre.data());
      std::abort();
    }
    std::shared_future<Valor> f = it->second.valor;
    g.unlock();
    return f.get();
  }
  if (escritor) {
    // Computed once per hold: a second request of the same hold gets it too.
    if (auto p = provisionales_.find(nombre);
        p != provisionales_.end() && p->second.sello == s && p->second.tipo == tipo) {
      std::shared_future<Valor> f = p->second.valor;
      g.unlock();
      return f.get();
    }
    ++calculados_;
    g.unlock();
    Valor v = calcular();
    std::promise<Valor> prom;
    prom.set_value(v);
    Entrada e;
    e.tipo = tipo;
    e.partes.assign(partes.begin(), partes.end());
    e.sello = s;
    e.valor = prom.get_future().share();
    std::lock_guard<std::mutex> g2(mu_);
    provisionales_.insert_or_assign(std::string(nombre), std::move(e));
    return v;
  }
  ++calculados_;
  std::promise<Valor> prom;
  Entrada e;
  e.tipo = tipo;
  e.partes.assign(partes.begin(), partes.end());
  e.sello = s;
  e.valor = prom.get_future().share();
  e.n = calculados_;
  const uint64_t n = e.n;
  std::shared_future<Valor> mio = e.valor;
  entradas_.insert_or_assign(std::string(nombre), std::move(e));
  g.unlock();
  try {
    prom.set_value(calcular());
  } catch (...) {
    prom.set_exception(std::current_exception());
    std::lock_guard<std::mutex> g2(mu_);
    if (auto x = entradas_.find(nombre); x != entradas_.end() && x->second.n == n)
      entradas_.erase(x);
  }
  return mio.get();
}

void Derivados::declarar(std::string_view p) {
  std::lock_guard<std::mutex> g(mu_);
  declaradas_.emplace(p);
}

void Derivados::declararTodo() {
  std::lock_guard<std::mutex> g(mu_);
  todas_ = true;
}

void Derivados::cerrarEscritura() {
  std::lock_guard<std::mutex> g(mu_);
  const uint64_t rev = ++contador_;
  const bool todo = declaradas_.empty() || todas_;
  if (todo) {
    revTodo_ = rev;
  } else {
    for (const auto& p : declaradas_) revParte_[p] = rev;
  }
  ultimoCambio_ = rev;
  // What the writer computed for itself is kept when the hold changed none of
  // the parts it reads (every change is declared, so an undeclared part kept
  // its bytes).
  if (!todo) {
    for (auto& [nombre, e] : provisionales_) {
      bool tocada = e.partes.empty();
      for (const auto& p : e.partes) tocada = tocada || declaradas_.count(p) > 0;
      if (tocada) continue;
      auto it = entradas_.find(nombre);
      if (it != entradas_.end() && it->second.sello == sello(it->second.partes)) continue;
      e.sello = sello(e.partes);
      e.n = 0;  // no computation of the readers waits on it
      entradas_.insert_or_assign(nombre, std::move(e));
    }
  }
  provisionales_.clear();
  declaradas_.clear();
  todas_ = false;
  // Values of an earlier revision go now: a request that still holds one
  // keeps it alive until it ends, and memory holds one of each at most.
  for (auto it = entradas_.begin(); it != entradas_.end();)
    it = it->second.sello == sello(it->second.partes) ? std::next(it) : entradas_.erase(it);
}

uint64_t Derivados::calculados() const {
  std::lock_guard<std::mutex> g(mu_);
  return calculados_;
}

}  // namespace tarvelo
