#include "kits/save/save_value.h"

#include "kits/save/save_store.h"
#include "kits/save/save_writer.h"

namespace cinder {

SaveElementType SaveElementType::Of(std::type_index type) { return {type, SaveStore::Current().types.Get(type)}; }

SaveElementType SaveElementType::OfHash(int32_t hash) {
    const SaveType* handler = SaveStore::Current().types.GetByHash(hash);
    return handler ? SaveElementType{handler->type, handler} : SaveElementType{};
}

void WriteSaveEnumNumber(int32_t number, SaveWriter& out) { out.WriteInt32(number); }

const SaveElementType* SaveLayout::Unsupported() const {
    if (!element.handler) return &element;
    return kind == SaveCollectionKind::Dictionary && !key.handler ? &key : nullptr;
}

}  // namespace cinder
