/*
 * Holds one program-wide version service, created as the unreachable one on first use, which
 * callers ask through a reference and tests can swap.
 */
#include "platform/web/version_service.h"

#include <utility>

namespace zefa::web {
namespace {

std::unique_ptr<VersionService>& Installed() {
  static std::unique_ptr<VersionService> service = std::make_unique<UnreachableVersionService>();
  return service;
}

}  // namespace

VersionReply UnreachableVersionService::Request(std::string_view) {
  return {VersionReply::Status::kUnreachable, "The version server cannot be reached: this program uses no network."};
}

VersionReply ScriptedVersionService::Request(std::string_view address) {
  addresses_.emplace_back(address);
  // The default status is kNoAnswer.
  if (replies_.empty()) return {};
  VersionReply reply = std::move(replies_.front());
  replies_.pop_front();
  return reply;
}

VersionService& CurrentVersionService() { return *Installed(); }

std::unique_ptr<VersionService> InstallVersionService(std::unique_ptr<VersionService> service) {
  // Keeps the holder filled, since CurrentVersionService() dereferences it unchecked. The replaced
  // service passes to the caller, who may install it again.
  if (!service) service = std::make_unique<UnreachableVersionService>();
  return std::exchange(Installed(), std::move(service));
}

}  // namespace zefa::web
