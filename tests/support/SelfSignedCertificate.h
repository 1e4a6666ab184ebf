#pragma once
#include <string>

namespace testsupport {

// Writes a self-signed certificate for 127.0.0.1 and its key as PEM files
// (a peer that no client trusts).
void writeSelfSignedCertificate(const std::string& certFile, const std::string& keyFile);

}  // namespace testsupport
