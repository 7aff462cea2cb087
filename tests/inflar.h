// The bytes a gzip body stands for, as a browser reads them.
#pragma once

#include <Poco/InflatingStream.h>

#include <sstream>
#include <string>

namespace tarvelo {

inline std::string inflar(const std::string& gz) {
  std::istringstream in(gz);
  Poco::InflatingInputStream z(in, Poco::InflatingStreamBuf::STREAM_GZIP);
  std::ostringstream out;
  out << z.rdbuf();
  return out.str();
}

}  // namespace tarvelo
