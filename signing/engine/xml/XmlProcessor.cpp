#include "XmlProcessor.h"

#include <algorithm>

namespace esocial::engine {

TElComponent::TElComponent(TElComponent* owner) : owner_(owner) {
    if (owner_ != nullptr) owner_->owned_.push_back(this);
}

TElComponent::~TElComponent() {
    destroying_ = true;
    // Owned components go first, last created first.
    while (!owned_.empty()) {
        TElComponent* c = owned_.back();
        owned_.pop_back();
        c->owner_ = nullptr;
        delete c;
    }
    if (owner_ != nullptr) {
        auto& list = owner_->owned_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    std::vector<TElComponent*> others;
    others.swap(notified_);
    for (TElComponent* other : others) {
        other->Unlink(this);
        other->Notification(this, TElOperation::opRemove);
    }
}

void TElComponent::Unlink(TElComponent* other) {
    notified_.erase(std::remove(notified_.begin(), notified_.end(), other), notified_.end());
}

void TElComponent::FreeNotification(TElComponent* other) {
    if (other == nullptr || other == this) return;
    if (std::find(notified_.begin(), notified_.end(), other) == notified_.end()) notified_.push_back(other);
    if (std::find(other->notified_.begin(), other->notified_.end(), this) == other->notified_.end())
        other->notified_.push_back(this);
}

void TElComponent::RemoveFreeNotification(TElComponent* other) {
    if (other == nullptr) return;
    Unlink(other);
    other->Unlink(this);
}

void TElComponent::Notification(TElComponent*, TElOperation) {}

void TElXMLProcessor::SetCryptoProviderManager(TElComponent* manager) {
    if (manager == cryptoProviderManager_) return;
    if (cryptoProviderManager_ != nullptr && !cryptoProviderManager_->Destroying())
        cryptoProviderManager_->RemoveFreeNotification(this);
    cryptoProviderManager_ = manager;
    if (manager != nullptr) manager->FreeNotification(this);
}

void TElXMLProcessor::Notification(TElComponent* component, TElOperation operation) {
    TElComponent::Notification(component, operation);
    if (operation == TElOperation::opRemove && component == cryptoProviderManager_) cryptoProviderManager_ = nullptr;
}

}  // namespace esocial::engine
