/*
 * Decides whether a fetched file may enter the cache. verifyFetchedFile first compares what the
 * transfer noted (lengths, hash, first bytes) and only then has ggufLayoutProblem map the file.
 * There checkLayout walks the header front to back through one HeaderReader, so each read depends
 * on the previous ones having consumed exactly their bytes. The layout code reports a problem by
 * throwing LayoutFault, which ggufLayoutProblem turns into a sentence and failCheck into a
 * ModelDownloadError.
 */
#include "features/ai/data/ModelFileCheck.h"

#include <ggml.h>

#include <QFile>
#include <array>
#include <cstring>
#include <limits>

#include "features/ai/data/ModelDownloadError.h"

namespace vellora {

namespace {

constexpr std::uint32_t kTypeString = 8;
constexpr std::uint32_t kTypeArray = 9;
// Also the length of scalarSize's table, so a type below it is a valid index there.
constexpr std::uint32_t kTypeCount = 13;
constexpr std::uint32_t kMaxDims = 4;
// Applies until a "general.alignment" key replaces it.
constexpr std::uint64_t kDefaultAlignment = 32;

// A layout fault; carries the sentence for the verification failure.
struct LayoutFault {
  // Continues the sentence failCheck begins, hence the lower-case wording without a full stop.
  std::string what;
};

// Bounds-checked little-endian reads over the mapped file.
class HeaderReader {
 public:
  // Borrows the bytes: the mapping must outlive the reader.
  HeaderReader(const uchar* data, std::uint64_t size) : data_(data), size_(size) {}

  [[nodiscard]] std::uint64_t position() const { return position_; }
  // Cannot wrap below zero, because position_ only moves after need() has accepted the step.
  [[nodiscard]] std::uint64_t remaining() const { return size_ - position_; }

  template <typename T>
  T read(const char* what) {
    T value;
    need(sizeof value, what);
    // Copied rather than cast: header fields follow strings of arbitrary length, so a number may
    // sit at an unaligned address.
    std::memcpy(&value, data_ + position_, sizeof value);
    position_ += sizeof value;
    return value;
  }

  void skip(std::uint64_t bytes, const char* what) {
    need(bytes, what);
    position_ += bytes;
  }

  std::string readString(const char* what) {
    const auto length = read<std::uint64_t>(what);
    // Checked before the string is built, so a bogus length cannot ask for more memory than the
    // file has bytes.
    need(length, what);
    std::string text(reinterpret_cast<const char*>(data_ + position_), length);
    position_ += length;
    return text;
  }

  void skipString(const char* what) { skip(read<std::uint64_t>(what), what); }

 private:
  void need(std::uint64_t bytes, const char* what) const {
    // Compared with what is left instead of adding to position_: a 64-bit length taken from the
    // file could overflow the sum and pass.
    if (bytes > remaining()) throw LayoutFault{std::string("its header ends inside ") + what};
  }

  const uchar* data_;
  std::uint64_t size_;
  std::uint64_t position_ = 0;
};

// Strings and arrays have size 0 here because theirs is not fixed. Callers must branch them off
// first, as skipValue divides by the result, and must refuse types from kTypeCount up, for which
// at() throws something other than a LayoutFault.
std::uint64_t scalarSize(std::uint32_t type) {
  static constexpr std::array<std::uint64_t, kTypeCount> kSizes{1, 1, 2, 2, 4, 4, 4, 1, 0, 0, 8, 8, 8};
  return kSizes.at(type);
}

// Moves past a value nobody needs, so that the reader stands on the next key. Arrays inside arrays
// are refused, which keeps this free of recursion.
void skipValue(HeaderReader& reader, std::uint32_t type) {
  if (type >= kTypeCount) throw LayoutFault{"a key has an unknown value type"};
  if (type == kTypeString) {
    reader.skipString("a key's value");
    return;
  }
  if (type != kTypeArray) {
    reader.skip(scalarSize(type), "a key's value");
    return;
  }
  const auto elementType = reader.read<std::uint32_t>("an array's type");
  const auto count = reader.read<std::uint64_t>("an array's length");
  if (elementType >= kTypeCount || elementType == kTypeArray) throw LayoutFault{"an array has an unknown type"};
  if (elementType == kTypeString) {
    // Each string takes at least its 8-byte length, so a count the file cannot hold fails before the loop.
    if (count > reader.remaining() / 8) throw LayoutFault{"its header ends inside an array"};
    for (std::uint64_t i = 0; i < count; ++i) reader.skipString("an array's strings");
    return;
  }
  const std::uint64_t size = scalarSize(elementType);
  // Division keeps the check free of overflow and makes the product below fit: with 100 bytes left
  // and 8-byte elements, 12 elements pass and 13 fail.
  if (count > reader.remaining() / size) throw LayoutFault{"its header ends inside an array"};
  reader.skip(count * size, "an array");
}

// The byte size of a tensor of `type` with `dims` elements, as the loader computes it.
std::uint64_t tensorBytes(std::uint32_t type, const std::array<std::uint64_t, kMaxDims>& dims, std::uint32_t count,
                          const std::string& name) {
  // Refused before the cast, since ggml's size functions expect a type below GGML_TYPE_COUNT.
  if (type >= GGML_TYPE_COUNT) throw LayoutFault{"tensor " + name + " has an unknown type"};
  const auto ggmlType = static_cast<ggml_type>(type);
  const auto block = static_cast<std::uint64_t>(ggml_blck_size(ggmlType));
  // Has to come before the next check, which would divide by zero.
  if (block == 0) throw LayoutFault{"tensor " + name + " has a type no longer supported"};
  // Quantised types store a row in whole blocks. With Q4_0, 32 elements take 18 bytes, so a row of
  // 4096 gives 4096 / 32 * 18 = 2304 bytes.
  if (dims[0] % block != 0) throw LayoutFault{"tensor " + name + " does not fill its blocks"};
  constexpr std::uint64_t kMax = std::numeric_limits<std::int64_t>::max();
  std::uint64_t bytes = dims[0] / block * ggml_type_size(ggmlType);
  for (std::uint32_t i = 1; i < count; ++i) {
    // A zero dimension is let through without the division and makes the size 0.
    if (dims[i] != 0 && bytes > kMax / dims[i]) throw LayoutFault{"tensor " + name + " is larger than any file"};
    bytes *= dims[i];
  }
  return bytes;
}

// Returns normally when the layout holds and throws LayoutFault at the first problem.
void checkLayout(const uchar* data, std::uint64_t size) {
  HeaderReader reader(data, size);
  // The letters "GGUF" read as one little-endian number.
  if (reader.read<std::uint32_t>("its magic") != 0x46554747U) throw LayoutFault{"it does not start with GGUF"};
  const auto version = reader.read<std::uint32_t>("its version");
  // Both versions store counts and lengths in 64 bits, as the reads below expect; version 1 used
  // 32.
  if (version != 2 && version != 3) throw LayoutFault{"its version " + std::to_string(version) + " is unknown"};
  const auto tensorCount = reader.read<std::uint64_t>("its tensor count");
  const auto keyCount = reader.read<std::uint64_t>("its key count");

  std::uint64_t alignment = kDefaultAlignment;
  std::string architecture;
  // The count needs no bound of its own: each round consumes at least 12 bytes (a length and a
  // type), so an inflated one soon runs into the end of the file.
  for (std::uint64_t i = 0; i < keyCount; ++i) {
    const std::string key = reader.readString("a key");
    const auto type = reader.read<std::uint32_t>("a key's type");
    // With another value type the key is skipped like any other, and the file is then refused for
    // naming no architecture.
    if (key == "general.architecture" && type == kTypeString) {
      architecture = reader.readString("its architecture");
    } else if (key == "general.alignment") {
      // 4 is GGUF's unsigned 32-bit type, the width read below.
      if (type != 4) throw LayoutFault{"its alignment is not a 32-bit number"};
      alignment = reader.read<std::uint32_t>("its alignment");
      // x & (x - 1) clears the lowest set bit: 32 & 31 is 0, while 48 & 47 leaves 32. Zero is
      // refused separately because the alignment is a divisor further down.
      if (alignment == 0 || (alignment & (alignment - 1)) != 0) throw LayoutFault{"its alignment is not a power of 2"};
    } else {
      skipValue(reader, type);
    }
  }

  // What the loader needs before it looks at any weight.
  if (architecture.empty()) throw LayoutFault{"it names no architecture"};
  if (tensorCount == 0) throw LayoutFault{"it holds no tensors"};

  // A tensor's entry takes at least its name's length, a dimension count, one dimension, its type and offset.
  constexpr std::uint64_t kMinEntry = 8 + 4 + 8 + 4 + 8;
  // An entry takes at least 32 bytes, so 320 remaining bytes can hold at most 10 tensors.
  if (tensorCount > reader.remaining() / kMinEntry) {
    throw LayoutFault{"its header claims " + std::to_string(tensorCount) + " tensors, more than the file can hold"};
  }
  // The furthest end of a tensor, counted from the start of the data section. It is a maximum, not
  // a sum, so the order of the entries does not matter.
  std::uint64_t dataEnd = 0;
  for (std::uint64_t i = 0; i < tensorCount; ++i) {
    const std::string name = reader.readString("a tensor's name");
    const auto dimCount = reader.read<std::uint32_t>("a tensor's dimensions");
    // Must precede the loop, which writes into an array of kMaxDims elements.
    if (dimCount == 0 || dimCount > kMaxDims) throw LayoutFault{"tensor " + name + " has a bad dimension count"};
    std::array<std::uint64_t, kMaxDims> dims{1, 1, 1, 1};
    for (std::uint32_t d = 0; d < dimCount; ++d) {
      dims[d] = reader.read<std::uint64_t>("a tensor's dimensions");
      if (dims[d] > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        throw LayoutFault{"tensor " + name + " has a negative dimension"};
      }
    }
    const auto type = reader.read<std::uint32_t>("a tensor's type");
    const auto offset = reader.read<std::uint64_t>("a tensor's offset");
    if (offset % alignment != 0) throw LayoutFault{"tensor " + name + " is not aligned"};
    const std::uint64_t bytes = tensorBytes(type, dims, dimCount, name);
    // Offsets count from the data section, whose start is not known yet, so this is only a first
    // bound. It keeps offset + bytes below from overflowing.
    if (offset > size || bytes > size - offset) {
      throw LayoutFault{"tensor " + name + " lies past the end of the file"};
    }
    dataEnd = std::max(dataEnd, offset + bytes);
  }
  const std::uint64_t headerEnd = reader.position();
  // Rounds the header's end up to the alignment: 1000 with an alignment of 32 becomes 1031 / 32 *
  // 32 = 1024.
  const std::uint64_t dataOffset = (headerEnd + alignment - 1) / alignment * alignment;
  // The first comparison guards the subtraction in the second from wrapping.
  if (dataOffset > size || dataEnd > size - dataOffset) {
    throw LayoutFault{"its tensors need " + std::to_string(dataOffset + dataEnd) + " bytes, the file has " +
                      std::to_string(size)};
  }
}

[[noreturn]] void failCheck(const AiFileSource& source, const std::string& what) {
  throw ModelDownloadError(ModelDownloadFailure::verification,
                           source.fileName.toStdString() + " is not the file the model hub announced: " + what);
}

}  // namespace

std::optional<std::string> ggufLayoutProblem(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "it cannot be read";
  const qint64 size = file.size();
  // An empty file cannot be mapped, and the cast to unsigned below needs a size that is not
  // negative.
  if (size <= 0) return "it is empty";
  // Mapped: only the header's pages are read, however large the weights are.
  const uchar* data = file.map(0, size);
  if (data == nullptr) return "it cannot be read";
  std::optional<std::string> problem;
  try {
    checkLayout(data, static_cast<std::uint64_t>(size));
  } catch (const LayoutFault& fault) {
    problem = fault.what;
  }
  file.unmap(const_cast<uchar*>(data));
  return problem;
}

void verifyFetchedFile(const ModelFileTransfer::Result& file, const AiFileSource& source, const QString& path,
                       std::optional<std::int64_t> catalogueSize) {
  // With no length to compare, a truncated file could pass for a whole one.
  if (!file.announced && !file.linkedSize) failCheck(source, "the hub announced no length");
  // Where the hub gave both lengths, both have to match.
  for (const auto& announced : {file.announced, file.linkedSize}) {
    if (announced && *announced != file.size) {
      failCheck(source, std::to_string(file.size) + " bytes instead of " + std::to_string(*announced));
    }
  }
  if (catalogueSize && *catalogueSize != file.size) {
    failCheck(source,
              std::to_string(file.size) + " bytes instead of the catalogue's " + std::to_string(*catalogueSize));
  }
  // A plain byte comparison; sha256FromEtag has already lower-cased the hub's value.
  if (file.publishedSha256 && file.sha256 != *file.publishedSha256) {
    failCheck(source,
              "its SHA-256 is " + file.sha256.toStdString() + ", the hub's " + file.publishedSha256->toStdString());
  }
  // Goes by the source's name, because `path` still ends in ".part" when the download task calls
  // this.
  if (source.fileName.endsWith(QLatin1String(".gguf"), Qt::CaseInsensitive)) {
    if (file.magic != "GGUF") failCheck(source, "it does not start with the GGUF magic");
    if (std::optional<std::string> problem = ggufLayoutProblem(path)) failCheck(source, *problem);
  }
}

}  // namespace vellora
