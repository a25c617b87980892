#include "kits/save/save_value.h"

#include "kits/save/save_store.h"

namespace cinder {

SaveElementType SaveElementType::Of(std::type_index type) { return {type, SaveStore::Current().types.Get(type)}; }

SaveElementType SaveElementType::OfHash(int32_t hash) {
    const SaveType* handler = SaveStore::Current().types.GetByHash(hash);
    return handler ? SaveElementType{handler->type, handler} : SaveElementType{};
}

const SaveElementType* SaveLayout::Unsupported() const {
    if (!element.handler) return &element;
    return kind == SaveCollectionKind::Dictionary && !key.handler ? &key : nullptr;
}

}  // namespace cinder
