// Row: one record of any table, a lookup from column key to text.
//
// Rows are many (a big shop holds hundreds of thousands), so they are kept
// compact: a small vector of (key, text) sorted by key bytes, each key an
// interned string shared by every row. A key the row lacks reads as "".
// Iteration visits keys in ascending byte order, the order of datos.json.
// A Row is a plain value: copy it to keep a version, compare with ==.
// Not synchronised: rows live in the data document under the store lock.
#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvelo {

// The one stored copy of a column key; the address is stable for the process.
const std::string* internKey(std::string_view key);

class Row {
 public:
  struct Cell {
    const std::string* key;  // interned
    std::string value;
    const std::string& name() const { return *key; }
  };
  using const_iterator = std::vector<Cell>::const_iterator;

  Row() = default;
  Row(std::initializer_list<std::pair<std::string_view, std::string>> cells);

  // The text under key, or "" when the row lacks it.
  const std::string& get(std::string_view key) const;
  bool has(std::string_view key) const;
  // Sets key to value, adding the key when missing.
  void set(std::string_view key, std::string value);
  // A reference to the text under key, adding an empty one when missing.
  std::string& operator[](std::string_view key);
  // Removes key; true when it was there.
  bool erase(std::string_view key);

  size_t size() const { return cells_.size(); }
  bool empty() const { return cells_.empty(); }
  const_iterator begin() const { return cells_.begin(); }
  const_iterator end() const { return cells_.end(); }
  void reserve(size_t n) { cells_.reserve(n); }
  // Appends a cell whose key sorts after every key already present (fast path for readers
  // that receive keys in order); falls back to set() otherwise.
  void appendSorted(std::string_view key, std::string value);
  // The same with a key already interned (internKey), for bulk readers.
  void appendSorted(const std::string* key, std::string value);
  // Appends without looking: the caller knows key sorts after every key present.
  void appendInOrder(const std::string* key, std::string value) {
    cells_.push_back(Cell{key, std::move(value)});
  }
  // Takes other's cells, with room for exactly them; other is left empty (its room stays
  // with it, so a reader can gather row after row in one scratch Row).
  void moveCellsFrom(Row& other) {
    cells_.assign(std::make_move_iterator(other.cells_.begin()),
                  std::make_move_iterator(other.cells_.end()));
    other.cells_.clear();
  }
  void clear() { cells_.clear(); }
  // Drops spare capacity left by growth; for rows that will be kept long.
  void shrink() {
    if (cells_.capacity() > cells_.size()) cells_.shrink_to_fit();
  }

  friend bool operator==(const Row& a, const Row& b);

 private:
  std::vector<Cell>::iterator find(std::string_view key);
  std::vector<Cell>::const_iterator find(std::string_view key) const;
  std::vector<Cell> cells_;
};

}  // namespace tarvelo
