// File helpers of the backup units (private to store/backup*.cpp and
// store/carpetas.cpp). Errors are the system's text, in the process's locale.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace tarvelo::copias {

// The whole file. existe is false (and error ok) when the file is missing.
struct Lectura {
  bool existe = false;
  std::string bytes;
  Status error;
};
Lectura leer(const std::string& path);

// Durable write (platform::escribirDurable): path.tmp, fsync, rename, fsync of the folder; 0644.
Status escribirDuradero(const std::string& path, std::string_view bytes);

// Plain write, no temporary file (the folder probe).
Status escribirSimple(const std::string& path, std::string_view bytes);

// Every missing level, bits 0755.
Status crearCarpetas(const std::string& dir);

// stat() succeeds.
bool existe(const std::string& path);

// Names in dir for which match holds; empty when dir cannot be listed.
std::vector<std::string> listar(const std::string& dir,
                                const std::function<bool(std::string_view)>& match);

// Keeps the `keep` greatest matching names, deleting from the smallest.
void rotar(const std::string& dir, const std::function<bool(std::string_view)>& match, int keep);

// name == prefix + digits (n of them, with '-' allowed where pattern says) + suffix:
// pattern uses 'd' for a digit and any other character for itself.
bool coincide(std::string_view name, std::string_view prefix, std::string_view pattern,
              std::string_view suffix);

std::string unir(const std::string& dir, std::string_view name);

// The local date YYYYMMDD, date and time YYYYMMDD-HHMMSS, time HHMMSS of now().
std::string fechaCompacta();
std::string fechaHoraCompacta();
std::string horaCompacta();

}  // namespace tarvelo::copias
