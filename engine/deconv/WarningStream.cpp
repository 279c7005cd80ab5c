/*
 * Constructs each stream enabled, with its prefix and fatal flag, writing to std::cerr.
 */
#include "engine/deconv/WarningStream.h"

#include <iostream>

namespace Message {

Warning_stream::Warning_stream(bool fatal, const char* prefix)
    : m_fatal(fatal), m_enabled(true), m_prefix(prefix), m_stream(&std::cerr) {}

Warning_stream::~Warning_stream() = default;

}  // namespace Message
