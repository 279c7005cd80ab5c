// Diagnostic text streams bound to the standard error stream. Two static
// instances exist, constructed at start-up (warning first) and destroyed at
// exit in the reverse order; the program writes nothing to them.
#pragma once

#include <iosfwd>
#include <string>

namespace Message {

class Warning_stream {
public:
    Warning_stream(bool fatal, const char* prefix);
    virtual ~Warning_stream();

    bool IsFatal() const { return m_fatal; }
    bool IsEnabled() const { return m_enabled; }
    const std::string& Prefix() const { return m_prefix; }
    std::ostream* Stream() const { return m_stream; }

private:
    bool m_fatal;    // set on the fatal-error instance
    bool m_enabled;  // set on both instances
    std::string m_prefix;
    std::ostream* m_stream;  // standard error
};

extern Warning_stream warning;      // "warning : "
extern Warning_stream fatal_error;  // "fatal error : "

}  // namespace Message
