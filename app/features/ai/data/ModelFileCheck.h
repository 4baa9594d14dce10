#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>

#include "features/ai/data/AiModel.h"
#include "features/ai/data/ModelFileTransfer.h"

namespace vellora {

// What is wrong with the GGUF file at `path`, or nothing when it holds a model the loader can take: a known
// version, a header that ends inside the file and names the architecture ("general.architecture"), at least one
// tensor, every tensor of a known type with an aligned offset, and the tensor data
// (the data section's offset plus the furthest tensor's offset and size) inside the file. Reads the header
// only; the weights are not looked at.
[[nodiscard]] std::optional<std::string> ggufLayoutProblem(const QString& path);

// The checks a fetched file passes before it enters the cache: its length is the hub's announced one and, when
// `catalogueSize` is given, the catalogue's; its SHA-256 the hub's where the hub publishes one; a GGUF file has
// the magic and a sound layout. Throws ModelDownloadError (verification) naming the first check that failed.
void verifyFetchedFile(const ModelFileTransfer::Result& file, const AiFileSource& source, const QString& path,
                       std::optional<std::int64_t> catalogueSize);

}  // namespace vellora
