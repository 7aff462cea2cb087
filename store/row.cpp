#include "store/row.h"

#include <algorithm>
#include <mutex>
#include <unordered_set>

namespace tarvelo {
namespace {

struct Interner {
  std::mutex mu;
  // Node-based set: element addresses never move.
  std::unordered_set<std::string> keys;
};

Interner& interner() {
  static Interner* in = new Interner();  // never destroyed: rows may outlive statics
  return *in;
}

const std::string& emptyText() {
  static const std::string* e = new std::string();
  return *e;
}

bool keyLess(const Row::Cell& c, std::string_view k) { return std::string_view(*c.key) < k; }

}  // namespace

const std::string* internKey(std::string_view key) {
  Interner& in = interner();
  std::lock_guard<std::mutex> g(in.mu);
  auto it = in.keys.find(std::string(key));
  if (it == in.keys.end()) it = in.keys.emplace(key).first;
  return &*it;
}

Row::Row(std::initializer_list<std::pair<std::string_view, std::string>> cells) {
  for (const auto& [k, v] : cells) set(k, v);
}

std::vector<Row::Cell>::iterator Row::find(std::string_view key) {
  auto it = std::lower_bound(cells_.begin(), cells_.end(), key, keyLess);
  return (it != cells_.end() && *it->key == key) ? it : cells_.end();
}

std::vector<Row::Cell>::const_iterator Row::find(std::string_view key) const {
  auto it = std::lower_bound(cells_.begin(), cells_.end(), key, keyLess);
  return (it != cells_.end() && *it->key == key) ? it : cells_.end();
}

const std::string& Row::get(std::string_view key) const {
  auto it = find(key);
  return it == cells_.end() ? emptyText() : it->value;
}

bool Row::has(std::string_view key) const { return find(key) != cells_.end(); }

void Row::set(std::string_view key, std::string value) { (*this)[key] = std::move(value); }

std::string& Row::operator[](std::string_view key) {
  auto it = std::lower_bound(cells_.begin(), cells_.end(), key, keyLess);
  if (it != cells_.end() && *it->key == key) return it->value;
  return cells_.insert(it, Cell{internKey(key), std::string()})->value;
}

bool Row::erase(std::string_view key) {
  auto it = find(key);
  if (it == cells_.end()) return false;
  cells_.erase(it);
  return true;
}

void Row::appendSorted(std::string_view key, std::string value) {
  if (cells_.empty() || std::string_view(*cells_.back().key) < key) {
    cells_.push_back(Cell{internKey(key), std::move(value)});
  } else {
    set(key, std::move(value));
  }
}

void Row::appendSorted(const std::string* key, std::string value) {
  if (cells_.empty() || *cells_.back().key < *key) {
    cells_.push_back(Cell{key, std::move(value)});
  } else {
    set(*key, std::move(value));
  }
}

bool operator==(const Row& a, const Row& b) {
  if (a.cells_.size() != b.cells_.size()) return false;
  for (size_t i = 0; i < a.cells_.size(); ++i) {
    if (a.cells_[i].key != b.cells_[i].key || a.cells_[i].value != b.cells_[i].value) return false;
  }
  return true;
}

}  // namespace tarvelo
