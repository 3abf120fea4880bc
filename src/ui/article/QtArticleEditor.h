#pragma once
// The ArticleEditor port with the real edit window: one window per command, created when the
// command names its mode and freed with this object.
#include <QPointer>
#include <memory>

#include "core/platform/ArticleEditor.h"
#include "core/records/Collection.h"
#include "ui/article/TFensterEingabeFenster.h"

class QWidget;

namespace kv {

class QtArticleEditor : public ArticleEditor {
public:
    // `collection` gives the category names and its switches, currency and gauge; it must outlive
    // this object.
    QtArticleEditor(const Collection& collection, EditWindowContext context, EditWindowHooks hooks,
                    QWidget* parent);
    ~QtArticleEditor() override;

    void SetMode(EditorMode mode) override;
    void SetCaption(const std::string& caption) override;
    void SetCategory(int32_t category) override;
    void ClearDefaultsApplied() override;
    void LoadArticle(const TDaten& article) override;
    void LoadPictures(const PictureList& pictures) override;
    void LoadValuations(const ValuationList& valuations) override;
    EditorResult ShowModal() override;
    void TakeArticle(TDaten& target) override;
    std::optional<PictureList> TakePictures() override;
    void LoadLoanService(const Collection& c, const TDaten& article) override;
    std::optional<LoanServiceEdits> TakeLoanService() override;
    std::optional<ValuationList> TakeValuations() override;
    std::vector<int64_t> TakeRemovedSnapshots() override;

    // The window of the running command (null before SetMode).
    TFensterEingabeFenster* Window() const { return window_.get(); }

private:
    TFensterEingabeFenster& W();

    const Collection& collection_;
    EditWindowContext context_;
    EditWindowHooks hooks_;
    QPointer<QWidget> parent_;
    std::unique_ptr<TFensterEingabeFenster> window_;
};

} // namespace kv
