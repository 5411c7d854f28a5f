// Component base of the signer and verifier, with the small component model it needs: an owner
// that destroys what it owns, and notices sent to interested components when one is destroyed.
#pragma once

#include <vector>

namespace esocial::engine {

enum class TElOperation { opInsert, opRemove };

class TElComponent {
public:
    explicit TElComponent(TElComponent* owner = nullptr);
    virtual ~TElComponent();
    TElComponent(const TElComponent&) = delete;
    TElComponent& operator=(const TElComponent&) = delete;

    TElComponent* Owner() const { return owner_; }
    // `other` is told (Notification with opRemove) when this component is destroyed.
    void FreeNotification(TElComponent* other);
    void RemoveFreeNotification(TElComponent* other);
    bool Destroying() const { return destroying_; }

protected:
    virtual void Notification(TElComponent* component, TElOperation operation);

private:
    void Unlink(TElComponent* other);
    TElComponent* owner_;
    std::vector<TElComponent*> owned_;
    std::vector<TElComponent*> notified_;  // both directions: we tell them, they tell us
    bool destroying_ = false;
};

// Holds a crypto provider manager it does not own; the reference is cleared when that
// component is destroyed.
class TElXMLProcessor : public TElComponent {
public:
    explicit TElXMLProcessor(TElComponent* owner = nullptr) : TElComponent(owner) {}
    TElComponent* CryptoProviderManager() const { return cryptoProviderManager_; }
    void SetCryptoProviderManager(TElComponent* manager);

protected:
    void Notification(TElComponent* component, TElOperation operation) override;

private:
    TElComponent* cryptoProviderManager_ = nullptr;
};

}  // namespace esocial::engine
