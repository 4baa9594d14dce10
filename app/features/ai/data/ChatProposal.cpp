#include "features/ai/data/ChatProposal.h"

#include <charconv>
#include <stdexcept>
#include <string>

namespace vellora {

namespace {

using Json = nlohmann::ordered_json;

[[noreturn]] void fail(const std::string& what) { throw std::invalid_argument("Invalid chat proposal: " + what); }

const Json& required(const Json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end()) fail(std::string("\"") + key + "\" is missing");
  return *found;
}

bool requiredBool(const Json& object, const char* key) {
  const Json& value = required(object, key);
  if (!value.is_boolean()) fail(std::string("\"") + key + "\" must be true or false");
  return value.get<bool>();
}

std::int64_t decimalIndex(const std::string& name) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
  if (name.empty() || error != std::errc() || end != name.data() + name.size()) {
    fail("\"createdIds\" names must be task indexes, not \"" + name + "\"");
  }
  return value;
}

}  // namespace

ChatProposal::ChatProposal(std::int64_t messageId, std::vector<TaskDraft> tasks, bool linked)
    : messageId(messageId), tasks(std::move(tasks)), linked(linked) {
  for (int i = 0; i < int(this->tasks.size()); ++i) selected.insert(i);
}

QString ChatProposal::toJson() const {
  Json json = Json::object();
  Json taskArray = Json::array();
  for (const TaskDraft& task : tasks) taskArray.push_back(task.toJson());
  json["tasks"] = std::move(taskArray);
  json["selected"] = Json::array();
  for (int index : selected) json["selected"].push_back(index);
  json["linked"] = linked;
  json["createdIds"] = Json::object();
  for (const auto& [index, id] : createdIds) json["createdIds"][std::to_string(index)] = id;
  json["created"] = created;
  json["dismissed"] = dismissed;
  return QString::fromStdString(json.dump());
}

ChatProposal ChatProposal::fromJson(std::int64_t messageId, const QString& text) {
  Json json;
  try {
    json = Json::parse(text.toStdString());
  } catch (const Json::exception&) {
    fail("not JSON");
  }
  if (!json.is_object()) fail("not a JSON object");

  const Json& taskArray = required(json, "tasks");
  if (!taskArray.is_array()) fail("\"tasks\" must be an array");
  std::vector<TaskDraft> tasks;
  tasks.reserve(taskArray.size());
  for (const Json& task : taskArray) tasks.push_back(TaskDraft::fromStored(task));

  bool linked = false;
  if (const auto found = json.find("linked"); found != json.end() && !found->is_null()) {
    if (!found->is_boolean()) fail("\"linked\" must be true, false or null");
    linked = found->get<bool>();
  }
  ChatProposal proposal(messageId, std::move(tasks), linked);

  const Json& selected = required(json, "selected");
  if (!selected.is_array()) fail("\"selected\" must be an array");
  std::set<int> chosen;
  for (const Json& index : selected) {
    if (!index.is_number_integer()) fail("\"selected\" must hold task indexes");
    const auto value = index.get<std::int64_t>();
    if (value >= 0 && value < std::int64_t(proposal.tasks.size())) chosen.insert(int(value));
  }
  proposal.selected = std::move(chosen);

  if (const auto found = json.find("createdIds"); found != json.end() && !found->is_null()) {
    if (!found->is_object()) fail("\"createdIds\" must be an object or null");
    for (const auto& [name, id] : found->items()) {
      if (!id.is_number_integer()) fail("\"createdIds\" values must be task ids");
      proposal.createdIds[int(decimalIndex(name))] = id.get<std::int64_t>();
    }
  }
  proposal.created = requiredBool(json, "created");
  proposal.dismissed = requiredBool(json, "dismissed");
  return proposal;
}

}  // namespace vellora
