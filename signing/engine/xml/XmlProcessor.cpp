/*
 * Gives components an ownership tree and mutual notices of destruction. A dying component deletes
 * what it owns, leaves its owner's list, then sends opRemove to each linked component, which is
 * how TBcXMLProcessor drops its manager pointer. Owned components must come from new, unless they
 * are destroyed before their owner.
 */
#include "XmlProcessor.h"

#include <algorithm>

namespace esocial::engine {

TBcComponent::TBcComponent(TBcComponent* owner) : owner_(owner) {
    if (owner_ != nullptr) owner_->owned_.push_back(this);
}

TBcComponent::~TBcComponent() {
    destroying_ = true;
    // Owned components go first, last created first.
    while (!owned_.empty()) {
        TBcComponent* c = owned_.back();
        owned_.pop_back();
        // Cleared so the child's destructor does not search this list again.
        c->owner_ = nullptr;
        delete c;
    }
    if (owner_ != nullptr) {
        auto& list = owner_->owned_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    std::vector<TBcComponent*> others;
    // Emptied first, so callbacks that change links cannot invalidate the loop.
    others.swap(notified_);
    for (TBcComponent* other : others) {
        // Unlinked before the notice, so the other side keeps no pointer to this component.
        other->Unlink(this);
        other->Notification(this, TBcOperation::opRemove);
    }
}

void TBcComponent::Unlink(TBcComponent* other) {
    notified_.erase(std::remove(notified_.begin(), notified_.end(), other), notified_.end());
}

void TBcComponent::FreeNotification(TBcComponent* other) {
    if (other == nullptr || other == this) return;
    if (std::find(notified_.begin(), notified_.end(), other) == notified_.end()) notified_.push_back(other);
    if (std::find(other->notified_.begin(), other->notified_.end(), this) == other->notified_.end())
        other->notified_.push_back(this);
}

void TBcComponent::RemoveFreeNotification(TBcComponent* other) {
    if (other == nullptr) return;
    Unlink(other);
    other->Unlink(this);
}

void TBcComponent::Notification(TBcComponent*, TBcOperation) {}

void TBcXMLProcessor::SetCryptoProviderManager(TBcComponent* manager) {
    if (manager == cryptoProviderManager_) return;
    // A manager being destroyed removes the link itself.
    if (cryptoProviderManager_ != nullptr && !cryptoProviderManager_->Destroying())
        cryptoProviderManager_->RemoveFreeNotification(this);
    cryptoProviderManager_ = manager;
    if (manager != nullptr) manager->FreeNotification(this);
}

void TBcXMLProcessor::Notification(TBcComponent* component, TBcOperation operation) {
    TBcComponent::Notification(component, operation);
    if (operation == TBcOperation::opRemove && component == cryptoProviderManager_) cryptoProviderManager_ = nullptr;
}

}  // namespace esocial::engine
