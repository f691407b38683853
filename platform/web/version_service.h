#pragma once
// The request for the newest program version. No network is used: the
// program's service never connects and answers that the server cannot be
// reached; tests install a scripted service that answers from a queue.

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zefa::web {

struct VersionReply {
  enum class Status {
    kAnswered,     // text holds the server's answer
    kNoAnswer,     // the request ended without an answer
    kUnreachable,  // the server cannot be reached
  };
  Status status = Status::kNoAnswer;
  std::string text;
};

class VersionService {
 public:
  virtual ~VersionService() = default;
  // Asks the version server at the address for the newest version.
  virtual VersionReply Request(std::string_view address) = 0;
};

// The program's service: every request answers kUnreachable.
class UnreachableVersionService : public VersionService {
 public:
  VersionReply Request(std::string_view address) override;
};

// Answers from a queue (kNoAnswer when it is empty) and records the addresses asked.
class ScriptedVersionService : public VersionService {
 public:
  VersionReply Request(std::string_view address) override;
  void QueueReply(VersionReply reply) { replies_.push_back(std::move(reply)); }
  void QueueAnswer(std::string text) { QueueReply({VersionReply::Status::kAnswered, std::move(text)}); }
  const std::vector<std::string>& Addresses() const { return addresses_; }

 private:
  std::deque<VersionReply> replies_;
  std::vector<std::string> addresses_;
};

// The installed service (the unreachable one until another is installed).
VersionService& CurrentVersionService();
// Installs a service; returns the one it replaces (null for the program's own).
std::unique_ptr<VersionService> InstallVersionService(std::unique_ptr<VersionService> service);

}  // namespace zefa::web
