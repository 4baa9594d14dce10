/*
 * Builds a small llama-style model in memory and writes it out as one GGUF file. The prompt texts
 * are cut into a token list, and a token's place in that list is its id everywhere: in the
 * tokenizer arrays, in the special-token ids and in the embedding and output tensors. Weights are
 * noise from one seeded generator, except for norm weights of 1 and a first weight per token that
 * is set by hand. Metadata is collected in a gguf context and tensor data in a ggml context, and
 * both must stay alive until the file is written.
 */
#include "TinyModelWriter.h"

#include <ggml.h>
#include <gguf.h>

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "features/ai/data/AiPrompts.h"

namespace vellora::test {

namespace {

// The embedding width is divided by this, so it has to be a multiple of it: the default 16 gives 8
// dimensions per head.
constexpr int kHeads = 2;
// Codes of the tokenizer.ggml.token_type array. They belong to the file format, so they cannot be
// renumbered here.
constexpr int kTypeNormal = 1;
constexpr int kTypeUnknown = 2;
constexpr int kTypeControl = 3;
constexpr int kTypeByte = 6;

// A message becomes start marker, role, line break, content, end marker, line break; the
// generation prompt opens an assistant turn and leaves it unclosed. The doubled backslashes leave
// the line-break escape for the template engine to resolve.
const char* const kChatTemplate =
    "{% for message in messages %}{{'<|im_start|>' + message['role'] + '\\n' + message['content'] + "
    "'<|im_end|>' + '\\n'}}{% endfor %}{% if add_generation_prompt %}{{ '<|im_start|>assistant\\n' }}{% endif %}";

// The first three fields go into the tokenizer arrays of the file. The bias does not: it becomes
// the first weight of the token's output row.
struct Token {
  std::string text;
  float score;
  int type;
  float bias;
};

// Words of the prompts (as sentencepiece pieces after a space) and fragments of the JSON answers, with every
// prefix, so that the tokenizer's pairwise merges can reach each whole piece.
std::vector<std::string> vocabularyPieces() {
  const QStringList none;
  const QStringList statuses{QStringLiteral("Pending"), QStringLiteral("In Progress"), QStringLiteral("Completed")};
  const QString text = taskSystemPrompt(none) + QLatin1Char('\n') + chatSystemPrompt(statuses);
  std::set<QString> pieces;
  static const QRegularExpression whitespace(QStringLiteral("\\s+"));
  for (const QString& word : text.split(whitespace, Qt::SkipEmptyParts)) pieces.insert(QStringLiteral("▁") + word);
  // The form with the colon is tried first, so a quoted key is captured together with its colon.
  static const QRegularExpression fragment(QStringLiteral("\"[A-Za-z_]+\":|null|true|false|\"[a-z_]+\""));
  for (auto it = fragment.globalMatch(text); it.hasNext();) pieces.insert(it.next().captured());
  std::set<std::string> withPrefixes;
  for (const QString& piece : pieces) {
    // Lengths start at 2 because single characters are covered by the byte tokens and the separate
    // ▁ entry: null gives nu, nul and null. The set drops prefixes that words share, and its
    // sorted order keeps the token ids the same from run to run.
    for (qsizetype length = 2; length <= piece.size(); ++length) withPrefixes.insert(piece.left(length).toStdString());
  }
  return {withPrefixes.begin(), withPrefixes.end()};
}

// The whole JSON fragments ("title":, null, ...): strongly preferred, so that the token the model picks first is
// usually one the grammar allows and generation stays fast.
std::set<std::string> jsonFragments() {
  const QString text = chatSystemPrompt({});
  static const QRegularExpression fragment(QStringLiteral("\"[A-Za-z_]+\":|null|true|false"));
  std::set<std::string> fragments;
  for (auto it = fragment.globalMatch(text); it.hasNext();) fragments.insert(it.next().captured().toStdString());
  return fragments;
}

// These values compete with the piece biases in vocabulary(): an ordinary piece gets at most 4, so
// the quote at 9 outranks it, while a whole JSON fragment at 12 outranks the quote.
float byteBias(int byte) {
  switch (byte) {
    case '"':
      return 9.0F;  // ends strings
    case ']':
      return 8.0F;  // ends arrays: chat answers hold few tasks
    case '}':
      return 5.0F;
    case ',':
      return 3.0F;
    case ' ':
    case '\n':
    case '\t':
    case '\r':
      return -12.0F;  // no padding between JSON tokens
    default:
      return 0.0F;
  }
}

// The order fixes the ids: 0 to 4 are the special tokens, 5 to 260 the bytes, 261 the lone ▁, and
// the pieces follow. writeTinyModel() names ids 0, 1, 2 and 4 as plain numbers, so the first five
// entries cannot move without changing it.
std::vector<Token> vocabulary(float endOfTextBias) {
  std::vector<Token> tokens{{"<unk>", 0, kTypeUnknown, -20},
                            {"<s>", 0, kTypeControl, -20},
                            {"</s>", 0, kTypeControl, endOfTextBias},
                            {"<|im_start|>", 0, kTypeControl, -20},
                            {"<|im_end|>", 0, kTypeControl, endOfTextBias}};
  for (int byte = 0; byte < 256; ++byte) {
    char name[8];
    // Six characters and the final zero fit the buffer of 8; byte 10 becomes <0x0A>.
    std::snprintf(name, sizeof(name), "<0x%02X>", byte);
    tokens.push_back({name, 0, kTypeByte, byteBias(byte)});
  }
  tokens.push_back({"▁", 0, kTypeNormal, -12.0F});
  const std::set<std::string> fragments = jsonFragments();
  for (const std::string& piece : vocabularyPieces()) {
    // Counted in UTF-16 units, so ▁ counts as one and not as its three UTF-8 bytes.
    const auto length = static_cast<float>(QString::fromStdString(piece).size());
    // Longer pieces are preferred (fewer tokens per key), but never over the closing quote.
    const float bias = fragments.count(piece) != 0 ? 12.0F : std::min(4.0F, 0.5F * (length - 1.0F));
    // The length doubles as the score, so the tokenizer prefers the merge that gives the longer
    // piece. As a bias, 5 characters give 2.0, and from 9 characters on the cap of 4.0 holds.
    tokens.push_back({piece, length, kTypeNormal, bias});
  }
  return tokens;
}

struct GgufDeleter {
  void operator()(gguf_context* context) const { gguf_free(context); }
};
struct GgmlDeleter {
  void operator()(ggml_context* context) const { ggml_free(context); }
};

// Owns neither context. All fill() calls draw from the same generator, so their order is part of
// the result: an extra call shifts the weights of every tensor filled after it.
class TensorFactory {
 public:
  TensorFactory(ggml_context* context, gguf_context* gguf, std::uint32_t seed)
      : context_(context), gguf_(gguf), random_(seed) {}

  // A columns value of 0 asks for a one-dimensional tensor. The returned pointer aims into memory
  // of the ggml context, where value i of column t lies at t * rows + i. The values are not set
  // here, so the caller has to write them all.
  float* add(const char* name, std::int64_t rows, std::int64_t columns) {
    ggml_tensor* tensor = columns == 0 ? ggml_new_tensor_1d(context_, GGML_TYPE_F32, rows)
                                       : ggml_new_tensor_2d(context_, GGML_TYPE_F32, rows, columns);
    ggml_set_name(tensor, name);
    gguf_add_tensor(gguf_, tensor);
    return static_cast<float*>(tensor->data);
  }

  void fill(float* data, std::size_t count, float spread) {
    std::normal_distribution<float> normal(0.0F, spread);
    for (std::size_t i = 0; i < count; ++i) data[i] = normal(random_);
  }

 private:
  ggml_context* context_;
  gguf_context* gguf_;
  std::mt19937 random_;
};

}  // namespace

void writeTinyModel(const QString& path, const TinyModelOptions& options) {
  const std::vector<Token> tokens = vocabulary(options.endOfTextBias);
  const auto vocabSize = static_cast<std::int64_t>(tokens.size());
  const std::int64_t embedding = options.embedding;
  const std::int64_t feedForward = options.feedForward;
  const int layers = options.layers;
  // Random weights add noise that grows with the square root of the width; scaling them down keeps the biases
  // below (and so the answers' shape) as they are at the smallest size.
  const float widthScale = std::sqrt(16.0F / static_cast<float>(embedding));

  std::unique_ptr<gguf_context, GgufDeleter> gguf(gguf_init_empty());
  gguf_set_val_str(gguf.get(), "general.architecture", "llama");
  gguf_set_val_str(gguf.get(), "general.name", "vellora-tiny-test");
  gguf_set_val_u32(gguf.get(), "llama.context_length", 2048);
  gguf_set_val_u32(gguf.get(), "llama.embedding_length", static_cast<std::uint32_t>(embedding));
  gguf_set_val_u32(gguf.get(), "llama.block_count", static_cast<std::uint32_t>(layers));
  gguf_set_val_u32(gguf.get(), "llama.feed_forward_length", static_cast<std::uint32_t>(feedForward));
  gguf_set_val_u32(gguf.get(), "llama.attention.head_count", kHeads);
  // There are as many key and value heads as query heads, which is why the attention matrices
  // below are square.
  gguf_set_val_u32(gguf.get(), "llama.attention.head_count_kv", kHeads);
  gguf_set_val_u32(gguf.get(), "llama.rope.dimension_count", static_cast<std::uint32_t>(embedding / kHeads));
  gguf_set_val_f32(gguf.get(), "llama.attention.layer_norm_rms_epsilon", 1e-5F);
  gguf_set_val_str(gguf.get(), "tokenizer.ggml.model", "llama");
  // The three arrays run in parallel, indexed by token id. The texts only point into tokens, which
  // must not change before they are handed over.
  std::vector<const char*> texts;
  std::vector<float> scores;
  std::vector<std::int32_t> types;
  for (const Token& token : tokens) {
    texts.push_back(token.text.c_str());
    scores.push_back(token.score);
    types.push_back(token.type);
  }
  gguf_set_arr_str(gguf.get(), "tokenizer.ggml.tokens", texts.data(), texts.size());
  gguf_set_arr_data(gguf.get(), "tokenizer.ggml.scores", GGUF_TYPE_FLOAT32, scores.data(), scores.size());
  gguf_set_arr_data(gguf.get(), "tokenizer.ggml.token_type", GGUF_TYPE_INT32, types.data(), types.size());
  gguf_set_val_u32(gguf.get(), "tokenizer.ggml.bos_token_id", 1);
  gguf_set_val_u32(gguf.get(), "tokenizer.ggml.eos_token_id", 2);
  gguf_set_val_u32(gguf.get(), "tokenizer.ggml.eot_token_id", 4);
  gguf_set_val_u32(gguf.get(), "tokenizer.ggml.unknown_token_id", 0);
  gguf_set_val_str(gguf.get(), "tokenizer.chat_template", kChatTemplate);

  // Counts two matrices of vocabulary by width, the final norm, and per layer four square
  // matrices, three feed-forward ones and two norms. By default a layer takes 1024 + 1536 + 32 =
  // 2592 floats. A tensor added below has to be counted here too.
  const std::size_t floats =
      static_cast<std::size_t>(2 * vocabSize * embedding + embedding +
                               layers * (4 * embedding * embedding + 3 * embedding * feedForward + 2 * embedding));
  ggml_init_params params{floats * sizeof(float) + 64 * ggml_tensor_overhead(), nullptr, false};
  std::unique_ptr<ggml_context, GgmlDeleter> context(ggml_init(params));
  TensorFactory factory(context.get(), gguf.get(), options.seed);

  // Dimension 0 of every embedding is a constant that the small layers barely change, so after the final norm
  // output row t's first weight acts as a bias on token t.
  float* embeddings = factory.add("token_embd.weight", embedding, vocabSize);
  factory.fill(embeddings, static_cast<std::size_t>(vocabSize * embedding), 0.3F);
  // Has to follow fill(), which would overwrite the constant.
  for (std::int64_t t = 0; t < vocabSize; ++t) embeddings[t * embedding] = 1.0F;
  float* outputNorm = factory.add("output_norm.weight", embedding, 0);
  for (std::int64_t i = 0; i < embedding; ++i) outputNorm[i] = 1.0F;
  float* output = factory.add("output.weight", embedding, vocabSize);
  factory.fill(output, static_cast<std::size_t>(vocabSize * embedding), widthScale);
  // Also after fill(). The quote's bias of 9 becomes a weight of about 3.46.
  for (std::int64_t t = 0; t < vocabSize; ++t) output[t * embedding] = tokens[static_cast<std::size_t>(t)].bias / 2.6F;

  for (int layer = 0; layer < layers; ++layer) {
    // The returned string is a temporary; ggml_set_name() copies it before the statement that uses
    // it ends.
    const auto name = [layer](const char* suffix) { return "blk." + std::to_string(layer) + "." + suffix; };
    for (const char* norm : {"attn_norm.weight", "ffn_norm.weight"}) {
      float* weights = factory.add(name(norm).c_str(), embedding, 0);
      for (std::int64_t i = 0; i < embedding; ++i) weights[i] = 1.0F;
    }
    for (const char* square : {"attn_q.weight", "attn_k.weight", "attn_v.weight", "attn_output.weight"}) {
      factory.fill(factory.add(name(square).c_str(), embedding, embedding),
                   static_cast<std::size_t>(embedding * embedding), 0.05F * widthScale);
    }
    const auto feedForwardWeights = static_cast<std::size_t>(embedding * feedForward);
    factory.fill(factory.add(name("ffn_gate.weight").c_str(), embedding, feedForward), feedForwardWeights,
                 0.05F * widthScale);
    factory.fill(factory.add(name("ffn_up.weight").c_str(), embedding, feedForward), feedForwardWeights,
                 0.05F * widthScale);
    factory.fill(factory.add(name("ffn_down.weight").c_str(), feedForward, embedding), feedForwardWeights,
                 0.05F * widthScale);
  }
  // The false asks for the tensor data as well as the metadata.
  if (!gguf_write_to_file(gguf.get(), QFile::encodeName(path).constData(), false)) {
    throw std::runtime_error("could not write the test model to " + path.toStdString());
  }
}

}  // namespace vellora::test
