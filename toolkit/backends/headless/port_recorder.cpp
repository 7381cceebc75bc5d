// PortRecorder: a port whose sink appends every delivery to a message log.
#include "backends/headless/port_recorder.h"

#include <string>

#include "core/ports.h"

namespace os::headless {
namespace {

// Messages go straight into the log on the thread that calls Deliver, with no queue between; both
// constructors make the log before opening the port, since a message may come as soon as it is
// open.
class LogSink : public PortSink {
 public:
  explicit LogSink(std::shared_ptr<MessageLog> log) : m_log(std::move(log)) {}
  void Deliver(Message&& message) override { m_log->Add(std::move(message)); }

 private:
  std::shared_ptr<MessageLog> m_log;
};

}  // namespace

PortRecorder::PortRecorder()
    : m_log(std::make_shared<MessageLog>()),
      m_port(ports::Create(std::make_shared<LogSink>(m_log))) {}

PortRecorder::PortRecorder(int port) : m_log(std::make_shared<MessageLog>()), m_port(port) {
  // Throwing from the constructor skips the destructor, so a failed recorder does not delete the
  // port already open under that number.
  if (ports::CreateAt(port, std::make_shared<LogSink>(m_log)) != OK) {
    throw errno_exception("cannot open port " + std::to_string(port) + ": not a free port number",
                          EEXIST);
  }
}

PortRecorder::~PortRecorder() {
  ports::Delete(m_port);
}

}  // namespace os::headless
