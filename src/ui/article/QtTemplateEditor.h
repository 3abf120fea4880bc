#pragma once
// The TemplateEditor port with the real edit window in search or filter mode.
#include <QPointer>

#include "core/platform/TemplateEditor.h"
#include "core/records/Collection.h"
#include "ui/article/TFensterEingabeFenster.h"

class QWidget;

namespace kv {

class QtTemplateEditor : public TemplateEditor {
public:
    // `collection` gives the extra-field captions, switches and currency; it must outlive this object.
    QtTemplateEditor(const Collection& collection, EditWindowContext context, EditWindowHooks hooks,
                     QWidget* parent)
        : collection_(collection), context_(std::move(context)), hooks_(std::move(hooks)), parent_(parent) {}

    std::optional<TemplateEntry> EnterTemplate(TemplateMode mode, const TDaten& start) override;

    // What the window's options page reports, in the terms of the comparison.
    static SearchPage PageOf(const SearchOptions& o);

private:
    const Collection& collection_;
    EditWindowContext context_;
    EditWindowHooks hooks_;
    QPointer<QWidget> parent_;
};

} // namespace kv
