#include "platform/content/texts.h"

#include <map>

#include "platform/content/node.h"
#include "platform/engine/engine.h"
#include "platform/engine/error.h"
#include "platform/engine/files.h"
#include "platform/engine/service.h"

namespace cinder::Texts {
namespace {

class Tables final : public Service {
public:
    const Node& Get(std::string_view table) {
        if (const auto found = parsed.find(table); found != parsed.end()) return found->second;
        const std::string file = Concat("texts/", table, ".yaml");
        return parsed.emplace(table, ParseYaml(ReadFile(Concat(Settings().contentPath, '/', file)), file))
            .first->second;
    }

private:
    std::map<std::string, Node, std::less<>> parsed;
};

}  // namespace

const std::string* Find(std::string_view table, int page, int column) {
    const Node* entry = Shared<Tables>().Get(table).Find(std::to_string(page));
    if (!entry) return nullptr;
    if (column >= std::ssize(entry->List())) entry->Fail("the page lacks a language");
    return &entry->List()[column].Text();
}

}  // namespace cinder::Texts
