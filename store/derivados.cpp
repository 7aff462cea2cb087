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

bool Derivados::soloAnexos(const Entrada& e) const {
  if (!e.plegable || e.partes.empty() || e.sello.size() != e.partes.size() + 1) return false;
  if (e.sello[0] != revTodo_) return false;
  for (size_t i = 0; i < e.partes.size(); ++i) {
    auto it = revCambio_.find(e.partes[i]);
    if (it != revCambio_.end() && it->second > e.sello[i + 1]) return false;
  }
  return true;
}

std::shared_ptr<const void> Derivados::obtenerCrudo(const candado& mu, std::string_view nombre,
                                                    std::type_index tipo, const Partes& partes,
                                                    const std::function<Valor()>& calcular,
                                                    const std::function<Valor(Valor)>& plegar) {
  mu.AssertReadHeld();
  // Asked before mu_ is taken: the lock's own mutex is never waited for
  // while mu_ is held (the lock runs cerrarEscritura holding it).
  const bool escritor = mu.escribiendo();
  std::unique_lock<std::mutex> g(mu_);
  const std::vector<uint64_t> s = sello(partes);
  auto it = entradas_.find(nombre);
  if (it != entradas_.end() && it->second.tipo != tipo) {
    std::fprintf(stderr, "derivados: %.*s pedido con otro tipo\n", static_cast<int>(nombre.size()),
                 nombre.data());
    std::abort();
  }
  if (it != entradas_.end() && it->second.sello == s) {
    std::shared_future<Valor> f = it->second.valor;
    g.unlock();
    return f.get();
  }
  // A kept value of an earlier revision that only missed appended rows.
  std::shared_future<Valor> viejo;
  if (plegar && it != entradas_.end() && soloAnexos(it->second)) {
    viejo = it->second.valor;
    if (escritor) entradas_.erase(it);
  }
  auto hacer = [&]() -> Valor {
    if (!viejo.valid()) return calcular();
    Valor v = viejo.get();
    viejo = {};
    return plegar(std::move(v));
  };
  Entrada e;
  e.tipo = tipo;
  e.partes.assign(partes.begin(), partes.end());
  e.sello = s;
  e.plegable = static_cast<bool>(plegar);
  if (escritor) {
    // Made once per hold: a second request of the same hold gets it too.
    if (auto p = provisionales_.find(nombre);
        p != provisionales_.end() && p->second.sello == s && p->second.tipo == tipo) {
      std::shared_future<Valor> f = p->second.valor;
      g.unlock();
      return f.get();
    }
    ++calculados_;
    g.unlock();
    Valor v = hacer();
    std::promise<Valor> prom;
    prom.set_value(v);
    e.valor = prom.get_future().share();
    std::lock_guard<std::mutex> g2(mu_);
    provisionales_.insert_or_assign(std::string(nombre), std::move(e));
    return v;
  }
  ++calculados_;
  std::promise<Valor> prom;
  e.valor = prom.get_future().share();
  e.n = calculados_;
  const uint64_t n = e.n;
  std::shared_future<Valor> mio = e.valor;
  entradas_.insert_or_assign(std::string(nombre), std::move(e));
  g.unlock();
  try {
    prom.set_value(hacer());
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

void Derivados::declararAnexo(std::string_view p) {
  std::lock_guard<std::mutex> g(mu_);
  anexadas_.emplace(p);
}

void Derivados::declararTodo() {
  std::lock_guard<std::mutex> g(mu_);
  todas_ = true;
}

void Derivados::cerrarEscritura() {
  std::lock_guard<std::mutex> g(mu_);
  const uint64_t rev = ++contador_;
  const bool todo = (declaradas_.empty() && anexadas_.empty()) || todas_;
  if (todo) {
    revTodo_ = rev;
  } else {
    for (const auto& p : declaradas_) revParte_[p] = revCambio_[p] = rev;
    for (const auto& p : anexadas_) revParte_[p] = rev;
  }
  ultimoCambio_ = rev;
  // What the writer made for itself is kept when the hold changed none of the
  // parts it reads (every change is declared, so an undeclared part kept its
  // bytes), or only appended to them (then it waits to be folded).
  if (!todo) {
    for (auto& [nombre, e] : provisionales_) {
      bool tocada = e.partes.empty(), anexada = false;
      for (const auto& p : e.partes) {
        tocada = tocada || declaradas_.count(p) > 0;
        anexada = anexada || anexadas_.count(p) > 0;
      }
      if (tocada || (anexada && !e.plegable)) continue;
      auto it = entradas_.find(nombre);
      if (it != entradas_.end() && it->second.sello == sello(it->second.partes)) continue;
      if (!anexada) e.sello = sello(e.partes);
      e.n = 0;  // no reader's computation waits on it
      entradas_.insert_or_assign(nombre, std::move(e));
    }
  }
  provisionales_.clear();
  declaradas_.clear();
  anexadas_.clear();
  todas_ = false;
  // Values of an earlier revision go now, unless they can take in what was
  // appended: a request that still holds one keeps it alive until it ends,
  // and memory holds one of each at most.
  for (auto it = entradas_.begin(); it != entradas_.end();)
    it = it->second.sello == sello(it->second.partes) || soloAnexos(it->second)
             ? std::next(it)
             : entradas_.erase(it);
}

Derivados::Marca Derivados::marca(std::string_view p) const {
  std::lock_guard<std::mutex> g(mu_);
  auto it = revParte_.find(p);
  return Marca{revTodo_, it == revParte_.end() ? 0 : it->second};
}

bool Derivados::soloAnexosDesde(std::string_view p, const Marca& m) const {
  std::lock_guard<std::mutex> g(mu_);
  if (m.todo != revTodo_) return false;
  auto it = revCambio_.find(p);
  return it == revCambio_.end() || it->second <= m.parte;
}

void Derivados::olvidar(std::string_view prefijo, std::string_view salvo) {
  std::lock_guard<std::mutex> g(mu_);
  for (auto* m : {&entradas_, &provisionales_})
    for (auto it = m->lower_bound(prefijo); it != m->end() && it->first.starts_with(prefijo);)
      it = it->first == salvo ? std::next(it) : m->erase(it);
}

uint64_t Derivados::calculados() const {
  std::lock_guard<std::mutex> g(mu_);
  return calculados_;
}

}  // namespace tarvelo
